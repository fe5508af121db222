// The demo's closing table: per subject the median of the rounds with its
// range for every figure, the machine's limit beside each speedup.
#pragma once

#include <vector>

#include "bench/measure/subjects.h"
#include "demo/report.h"
#include "demo/speedup_chart.h"
#include "demo/timed_rounds.h"

namespace demo {

void PrintResults(const std::vector<measure::Subject>& subjects, const Rounds& rounds,
                  Report& report);

// The chart's points: speedup and limit per worker count, with their ranges.
std::vector<ChartPoint> ChartPointsOf(const std::vector<measure::Subject>& subjects,
                                      const Rounds& rounds);

}  // namespace demo
