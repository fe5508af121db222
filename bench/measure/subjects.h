// What the demo and the benchmark run a clip through: the test body alone on
// the host's thread, then each deliverable in its rig beside the body and the
// numbered copies it loads.
#pragma once

#include <string>
#include <vector>

namespace measure {

struct Subject {
    std::string label;  // "body alone", "brennik-w2", ...
    int workers;        // 1 for the body alone
    std::string path;   // module file
    bool plugin;        // a deliverable: it fetches its source frames itself
};

// The body alone first, then the deliverables by worker count.
std::vector<Subject> Subjects();

}  // namespace measure
