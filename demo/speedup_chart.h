// Draws the measured speedup against WorkerCount, with its range over the
// rounds, beside the machine's own limit (N plain threads) and the ideal line
// as an SVG file: plain text that any browser shows. Where everything goes is
// the layout's (chart_layout.h), by which nothing overlaps whatever the
// figures. Groups name what they hold: "grid", "axes", "reference" (ideal and
// processors), "measured", "labels" and "legend".
#pragma once

#include <string>
#include <vector>

#include "demo/chart_layout.h"

namespace demo {

// The chart as SVG text. cores: the processors the process could run on;
// where they are fewer than the largest WorkerCount the chart also draws the
// most they could give, a flat line at cores from WorkerCount cores on.
std::string SpeedupChartSvg(const std::vector<ChartPoint>& points, int cores,
                            const ChartText& text);

// The same, written to a file; false when it could not be written.
bool WriteSpeedupChart(const std::string& path, const std::vector<ChartPoint>& points, int cores,
                       const ChartText& text);

}  // namespace demo
