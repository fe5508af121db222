#include "bench/measure/steal_time.h"

#include <cstdio>

namespace measure {

std::optional<ProcessorTimes> ReadProcessorTimes() {
    FILE* file = std::fopen("Z:\\proc\\stat", "r");
    if (file == nullptr) {
        return std::nullopt;
    }
    // The first line sums every processor: "cpu  user nice system idle iowait
    // irq softirq steal ..."; guest times are counted in user already.
    unsigned long long t[8] = {};
    const int read = std::fscanf(file, "cpu %llu %llu %llu %llu %llu %llu %llu %llu", &t[0], &t[1],
                                 &t[2], &t[3], &t[4], &t[5], &t[6], &t[7]);
    std::fclose(file);
    if (read != 8) {
        return std::nullopt;
    }
    ProcessorTimes times;
    times.steal = t[7];
    // Idle and waiting for input or output are not work.
    times.busy = t[0] + t[1] + t[2] + t[5] + t[6] + t[7];
    return times;
}

std::optional<double> StealPercent(const std::optional<ProcessorTimes>& before,
                                   const std::optional<ProcessorTimes>& after) {
    if (!before || !after || after->busy <= before->busy || after->steal < before->steal) {
        return std::nullopt;
    }
    return 100.0 * static_cast<double>(after->steal - before->steal) /
           static_cast<double>(after->busy - before->busy);
}

}  // namespace measure
