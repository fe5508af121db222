#include "demo/results_table.h"

#include <algorithm>
#include <string>
#include <vector>

#include "bench/measure/summary.h"

namespace demo {
namespace {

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
    const int count =
        rounds.subjects.empty() ? 0 : static_cast<int>(rounds.subjects[0].speedup.size());
    report.Say(
        "\nEach figure: the median of %d round%s (lowest..highest). speedup = the body alone's\n"
        "time / the deliverable's, limit = the body alone's time / N body copies on N plain\n"
        "threads without Brennik, both in the same round\n\n",
        count, count == 1 ? "" : "s");
    // Every cell first, then each column as wide as its widest: a figure of
    // three digits (100 frames/s and more) moves no column.
    std::vector<std::vector<std::string>> rows = {{"subject", "workers", "ms per frame", "frames/s",
                                                   "speedup", "machine's limit",
                                                   "speedup / limit"}};
    for (size_t i = 0; i < subjects.size(); ++i) {
        const SubjectRounds& r = rounds.subjects[i];
        const bool body = i == 0;
        rows.push_back({subjects[i].label, std::to_string(subjects[i].workers),
                        measure::Spread("%.1f", measure::Summarize(r.msPerFrame)),
                        measure::Spread("%.2f", measure::Summarize(r.framesPerSecond)),
                        body ? "1" : measure::Spread("%.2f", measure::Summarize(r.speedup)),
                        body ? "-" : measure::Spread("%.2f", measure::Summarize(r.limit)),
                        body ? "-" : measure::Spread("%.2f", measure::Summarize(r.ofLimit))});
    }
    std::vector<size_t> widths(rows[0].size(), 0);
    for (const std::vector<std::string>& row : rows) {
        for (size_t c = 0; c < row.size(); ++c) {
            widths[c] = std::max(widths[c], row[c].size());
        }
    }
    for (const std::vector<std::string>& row : rows) {
        std::string line;
        for (size_t c = 0; c < row.size(); ++c) {
            // The counts right-aligned, every other column left-aligned, two
            // spaces between columns, none after the last.
            const std::string pad(widths[c] - row[c].size(), ' ');
            line += (c == 0 ? "" : "  ") + (c == 1 ? pad + row[c] : row[c]) +
                    (c == 1 || c + 1 == row.size() ? "" : pad);
        }
        report.Say("%s\n", line.c_str());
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
