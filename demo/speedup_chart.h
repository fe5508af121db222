// Draws the measured speedup against WorkerCount, with its range over the
// rounds, beside the machine's own limit (N plain threads) and the ideal line
// as an SVG file: plain text that any browser shows. Groups name what they
// hold: "grid", "axes", "reference" (ideal and cores), "measured" and, in
// "legend", one "legend-entry" per kind of mark.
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

// The chart as SVG text. cores: logical processors; where they are fewer than
// the largest WorkerCount the chart also draws the most they could give, a
// flat line at cores from WorkerCount cores on. The figures stand in rows
// under the x axis, the legend under the chart: nothing of either can lie on
// a line or a bar, whatever the figures.
std::string SpeedupChartSvg(const std::vector<ChartPoint>& points, int cores,
                            const ChartText& text);

// The same, written to a file; false when it could not be written.
bool WriteSpeedupChart(const std::string& path, const std::vector<ChartPoint>& points, int cores,
                       const ChartText& text);

}  // namespace demo
