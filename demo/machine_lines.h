// What the report says first about the machine it was measured on: the
// logical processors the demo could run on and their name, Wine's version and
// the date (UTC).
#pragma once

#include <string>
#include <vector>

namespace demo {

struct Processors {
    int usable;   // those this process may run on (its affinity), which limit its speed
    int machine;  // the machine's
};

Processors ProcessorsOfThisProcess();

// "machine: ...", "wine:    ..." and "date:    ..." lines, without line ends.
std::vector<std::string> MachineLines(const Processors& processors);

}  // namespace demo
