// The demo's closing tables, one for each of the host's settings: per subject
// the median of the rounds with its range for every figure, the machine's
// limit beside each speedup; and the chart's points.
#pragma once

#include <vector>

#include "bench/measure/subjects.h"
#include "demo/demo_settings.h"
#include "demo/report.h"
#include "demo/speedup_chart.h"
#include "demo/timed_rounds.h"

namespace demo {

void PrintResults(const Settings& s, const std::vector<measure::Subject>& subjects,
                  const Rounds& rounds, Report& report);

// The chart's points: speedup and limit per worker count, with their ranges,
// with the host idle and, when the demo played it, with the host busy for
// half of B / N.
std::vector<ChartPoint> ChartPointsOf(const Settings& s,
                                      const std::vector<measure::Subject>& subjects,
                                      const Rounds& rounds);

}  // namespace demo
