/*
 * Turns the figures of the timed rounds into the closing text table and into the points of the
 * chart. Both functions walk the subjects by index and read rounds.subjects at the same index, so
 * rounds must hold an entry for each subject, in the same order. The summaries are made afresh
 * from the values of the single rounds on each call; nothing is kept between calls.
 */
#include "demo/results_table.h"

#include "bench/measure/summary.h"

namespace demo {
namespace {

// No values give a default ChartRange, so Summarize is not called here with an empty vector.
ChartRange RangeOf(const std::vector<double>& values) {
    if (values.empty()) {
        return {};
    }
    const measure::Summary s = measure::Summarize(values);
    return {s.median, s.min, s.max};
}

}  // namespace

void PrintResults(const std::vector<measure::Subject>& subjects, const Rounds& rounds,
                  Report& report) {
    // The number of rounds is read off the first subject's speedups and is 0 when there are no
    // subjects.
    const int count =
        rounds.subjects.empty() ? 0 : static_cast<int>(rounds.subjects[0].speedup.size());
    report.Say(
        "\nEach figure: the median of %d round%s (lowest..highest). speedup = the body alone's\n"
        "time / the deliverable's, limit = the body alone's time / N body copies on N plain\n"
        "threads without Brennik, both in the same round\n\n",
        count, count == 1 ? "" : "s");
    report.Say("%-11s %7s  %-20s %-20s %-20s %-20s %s\n", "subject", "workers", "ms per frame",
               "frames/s", "speedup", "machine's limit", "speedup / limit");
    for (size_t i = 0; i < subjects.size(); ++i) {
        const SubjectRounds& r = rounds.subjects[i];
        // Subject 0 is the yardstick the others are divided by, so its speedup is the constant 1
        // and its limit columns hold a dash.
        const bool body = i == 0;
        report.Say("%-11s %7d  %-20s %-20s %-20s %-20s %s\n", subjects[i].label.c_str(),
                   subjects[i].workers, measure::Spread("%.1f", measure::Summarize(r.msPerFrame)),
                   measure::Spread("%.2f", measure::Summarize(r.framesPerSecond)),
                   body ? "1" : measure::Spread("%.2f", measure::Summarize(r.speedup)),
                   body ? "-" : measure::Spread("%.2f", measure::Summarize(r.limit)),
                   body ? "-" : measure::Spread("%.2f", measure::Summarize(r.ofLimit)));
    }
}

std::vector<ChartPoint> ChartPointsOf(const std::vector<measure::Subject>& subjects,
                                      const Rounds& rounds) {
    std::vector<ChartPoint> points;
    for (size_t i = 0; i < subjects.size(); ++i) {
        const SubjectRounds& r = rounds.subjects[i];
        points.push_back({subjects[i].workers, RangeOf(r.speedup), RangeOf(r.limit)});
    }
    return points;
}

}  // namespace demo
