// Draws the measured speedup against WorkerCount beside the ideal line as an
// SVG file: plain text that any browser shows, written without a plotting
// library.
#pragma once

#include <string>
#include <vector>

namespace demo {

struct ChartPoint {
    int workers;     // 1 for the body alone
    double speedup;  // over the body alone
};

struct ChartText {
    std::string title;
    std::string subtitle;  // clip, workload, machine
};

// cores: logical processors; the chart also draws the line
// min(WorkerCount, cores), the most the machine allows.
bool WriteSpeedupChart(const std::string& path, const std::vector<ChartPoint>& points, int cores,
                       const ChartText& text);

}  // namespace demo
