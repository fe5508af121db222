// The demo's settings, read from its command line; --help lists them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "demo/host_work.h"
#include "standin/clip_format.h"

namespace demo {

struct Settings {
    standin::ClipFormat clip = standin::FullHdClip(0);  // FrameCount is frames
    int32_t frames = 60;                                // per run, and compared byte for byte
    int32_t workload = 4;                               // the test body's
    int32_t rounds = 5;                                 // each subject once per round
    std::string hostWorkList = "0,half";                // as --host-work names them
    std::vector<HostWork> hostWork;                     // the settings it lists, each played
    std::string out;                                    // as the user named it, UTF-8
    std::string outWindows;  // the same folder for this process's file calls, UTF-8
};

enum class Parsed { Run, Help, Wrong };

// Reads the options; Help prints the help (with the workload's cost measured
// now), Wrong prints what was wrong.
Parsed ParseSettings(int argc, char** argv, Settings& s);

}  // namespace demo
