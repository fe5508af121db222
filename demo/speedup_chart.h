// Draws the measured speedup against WorkerCount, with its range over the
// rounds, beside the machine's own limit (N plain threads) and the ideal line
// as an SVG file: plain text that any browser shows, written without a
// plotting library.
#pragma once

#include <string>
#include <vector>

namespace demo {

struct ChartRange {
    double median = 0;
    double min = 0;
    double max = 0;
};

struct ChartPoint {
    int workers;         // 1 for the body alone
    ChartRange speedup;  // over the body alone
    ChartRange limit;    // N body copies on N plain threads; median 0: none
};

struct ChartText {
    std::string title;
    std::string subtitle;  // clip, workload, machine
};

// cores: logical processors; the chart also draws the line
// min(WorkerCount, cores), the most so many cores could give.
bool WriteSpeedupChart(const std::string& path, const std::vector<ChartPoint>& points, int cores,
                       const ChartText& text);

}  // namespace demo
