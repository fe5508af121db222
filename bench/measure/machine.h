// What the benchmark reports about the machine and the process.
#pragma once

#include <cstddef>
#include <string>

namespace measure {

// Logical processors (under Wine: the Linux core count).
int CoreCount();
// The process's peak working set so far, in bytes (0 if the system does not say).
size_t PeakWorkingSetBytes();
// The Wine version when running under Wine, otherwise "".
std::string WineVersion();

}  // namespace measure
