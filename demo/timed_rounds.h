// The timed part of the demo: rounds in which every subject plays the clip,
// one after another (the body alone, each deliverable, then N body copies on
// N plain threads), each deliverable and its plain threads once for each of
// the host's settings, so that a change of load on the machine falls on all
// of them and every ratio is taken inside one round.
#pragma once

#include <string>
#include <vector>

#include "bench/measure/subjects.h"
#include "demo/demo_settings.h"
#include "demo/report.h"

namespace demo {

// One subject with one of the host's settings: an entry per round, or none
// (the body alone is timed with the host idle only: with the host's waits its
// time is its calls' plus the waits, which depend on the deliverable's N).
struct HostWorkRounds {
    std::vector<double> waitMs;  // the host's busy wait after each call
    std::vector<double> msPerFrame;
    std::vector<double> framesPerSecond;
    std::vector<double> speedup;  // body alone's time with the same waits / this time
    std::vector<double> limit;    // body alone's time with the same waits / N plain threads'
    std::vector<double> ofLimit;  // speedup / limit
};

// Per subject (the order of measure::Subjects()).
struct SubjectRounds {
    std::vector<HostWorkRounds> byHostWork;  // the order of Settings::hostWork
    // Every frame's checksum equals the body alone's, in a play of its own
    // for each of the host's settings in the first round.
    bool checksumsMatch = true;
    bool resultsOne = true;  // every processing call returned 1
};

struct Rounds {
    std::vector<SubjectRounds> subjects;
    std::string problem;  // "" when every run could be driven
};

// Says a line per run as it ends.
Rounds RunRounds(const Settings& s, const std::vector<measure::Subject>& subjects, Report& report);

}  // namespace demo
