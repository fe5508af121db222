// What the report says first about the machine it was measured on: its
// logical processors and their name, Wine's version and the date (UTC).
#pragma once

#include <string>
#include <vector>

namespace demo {

// "machine: ...", "wine:    ..." and "date:    ..." lines, without line ends.
std::vector<std::string> MachineLines(int cores);

}  // namespace demo
