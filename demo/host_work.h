// What the host does after each processing call in the demo's plays: nothing
// (as a host that only plays), or a busy wait of a share of B / N (its other
// filters, showing or encoding the frame), where B is the body alone's time
// per frame in the same round and N the deliverable's WorkerCount. The plain
// threads' limit does the same waits on a thread of the host's own.
#pragma once

#include <string>
#include <vector>

namespace demo {

struct HostWork {
    const char* name;   // as --host-work lists it
    double share;       // of B / N
    const char* title;  // heads its table of medians
};

// Every setting the demo knows, in the order its tables stand.
constexpr HostWork HostWorks[] = {
    {"0", 0.0, "host idle between calls"},
    {"half", 0.5, "host busy for half of B / N after each call"},
    {"all", 1.0, "host busy for all of B / N after each call"},
};

// The settings of a list such as "0,half,all", in the order of HostWorks
// whatever the list's: true, or false and what is wrong with the list. The
// host idle must be among them: the chart and the proof of its plays stand on
// it.
bool ParseHostWork(const std::string& list, std::vector<HostWork>& out, std::string& error);

}  // namespace demo
