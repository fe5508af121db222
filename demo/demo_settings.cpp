#include "demo/demo_settings.h"

#include <cstdio>
#include <vector>

#include "bench/measure/option_table.h"
#include "bench/measure/workload_cost.h"
#include "demo/user_path.h"
#include "standin/paths.h"

namespace demo {
namespace {

std::vector<measure::Option> OptionsOf(Settings& s) {
    return {
        {"--frames", "N", "frames of the clip: each run plays them all", &s.frames},
        {"--workload", "W", "the test body's workload, see below", &s.workload},
        {"--rounds", "R", "rounds; each plays every subject once, figures are medians", &s.rounds},
        {"--size", "WxH", "frame size", nullptr, &s.clip},
        {"--host-work", "LIST",
         "the host's wait after each call, a play each: 0, half, all of B / N", nullptr, nullptr,
         &s.hostWorkList},
        {"--out", "DIR", "folder for the pictures, the chart and report.txt", nullptr, nullptr,
         &s.out},
    };
}

void Help(const Settings& s, const std::vector<measure::Option>& options) {
    std::printf(
        "usage: tools/demo.sh [OPTION...]\n"
        "Plays a clip through the test body alone and through each deliverable the\n"
        "build makes (brennik-wN) in the stand-in host, and, for comparison, through N\n"
        "copies of the body on N plain threads without Brennik (the machine's own limit).\n"
        "Each round plays every subject once, one after another; every ratio is taken\n"
        "inside one round, and every figure is the median of the rounds with its range.\n"
        "Each deliverable and its plain threads play the clip once for each setting of\n"
        "--host-work: with the host idle between calls (0), and with the host busy after\n"
        "each call for half or all of B / N, where B is the body alone's time per frame\n"
        "in the same round and N the deliverable's workers (a busy wait, as a host runs\n"
        "its other filters or shows the frame meanwhile); the plain threads then have a\n"
        "thread of the host's doing the same waits, each once its frame is done, so that\n"
        "their limit overlaps the host's work with the N threads.\n"
        "Then every output frame of every deliverable is compared, byte for byte, with\n"
        "the body alone's; a picture and a speedup chart go to the output folder. The\n"
        "chart shows the figures with the host idle and, when --host-work lists half,\n"
        "with the host busy for half of B / N; the report has every setting's.\n\n");
    measure::PrintOptions(stdout, options);
    std::printf(
        "  %-22s %s\n\n"
        "The workload: the test body blurs each row, then runs W extra dependent rounds\n"
        "on every byte; the cost grows linearly with W.\n",
        "--help", "this text");
    measure::PrintWorkloadCost(stdout, s.clip, s.workload);
}

}  // namespace

Parsed ParseSettings(int argc, char** argv, Settings& s) {
    s.out = Utf8FromAnsi(standin::BuildPath("demo-output"));
    const std::vector<measure::Option> options = OptionsOf(s);
    std::string error;
    for (int i = 1; i < argc && error.empty(); ++i) {
        if (measure::IsHelp(argv[i])) {
            // The options before it stand: help shows the defaults they give.
            Help(s, options);
            return Parsed::Help;
        }
        const bool out = std::string(argv[i]) == "--out";
        if (!measure::ReadOption(argc, argv, i, options, error)) {
            error = std::string("unknown option ") + argv[i];
        } else if (out) {
            // In the user's own letters, whatever the ANSI code page holds.
            s.out = Utf8Argument(i);
        }
    }
    if (error.empty() && (s.frames < 1 || s.rounds < 1)) {
        error = "--frames and --rounds need at least 1";
    }
    if (error.empty()) {
        ParseHostWork(s.hostWorkList, s.hostWork, error);
    }
    if (error.empty()) {
        s.outWindows = WindowsPathOf(s.out);
        if (s.outWindows.empty()) {
            error = "cannot name the folder " + s.out + " for Windows";
        }
    }
    if (!error.empty()) {
        std::fprintf(stderr, "brennik_demo: %s (--help lists the options)\n", error.c_str());
        return Parsed::Wrong;
    }
    s.clip.FrameCount = s.frames;
    return Parsed::Run;
}

}  // namespace demo
