// The timed part of the demo: rounds in which every subject plays the clip
// once, one after another (the body alone, each deliverable, then N body
// copies on N plain threads), so that a change of load on the machine falls
// on all of them and every ratio is taken inside one round.
#pragma once

#include <string>
#include <vector>

#include "bench/measure/subjects.h"
#include "demo/demo_settings.h"
#include "demo/report.h"

namespace demo {

// Per subject (the order of measure::Subjects()), one entry per round.
struct SubjectRounds {
    std::vector<double> msPerFrame;
    std::vector<double> framesPerSecond;
    std::vector<double> speedup;  // body alone's time / this time (1 for the body alone)
    std::vector<double> limit;    // body alone's time / N plain threads' time
    std::vector<double> ofLimit;  // speedup / limit
    bool checksumsMatch = true;   // every frame's checksum equals the body alone's
    bool resultsOne = true;       // every processing call returned 1
};

struct Rounds {
    std::vector<SubjectRounds> subjects;
    std::string problem;  // "" when every run could be driven
};

// Says a line per run as it ends.
Rounds RunRounds(const Settings& s, const std::vector<measure::Subject>& subjects, Report& report);

}  // namespace demo
