// The share of the machine's processor time that a virtual machine's host gave
// to other machines ("steal"), as Linux counts it: on a shared virtual machine
// one of the things that move a parallel figure from one run to the next.
#pragma once

#include <optional>

namespace measure {

// Linux's processor time counters since boot, in its clock ticks.
struct ProcessorTimes {
    unsigned long long steal = 0;
    unsigned long long busy = 0;  // time with work to run: running, or stolen
};

// Read from Linux's /proc/stat, which Wine shows as Z:\proc\stat; nothing
// where there is none (on Windows, or where Z: is not the Linux root).
std::optional<ProcessorTimes> ReadProcessorTimes();

// The steal between two readings in percent of the time the processors had
// work, or nothing when either reading is missing or none was busy.
std::optional<double> StealPercent(const std::optional<ProcessorTimes>& before,
                                   const std::optional<ProcessorTimes>& after);

}  // namespace measure
