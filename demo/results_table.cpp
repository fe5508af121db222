/*
 * Turns the recorded rounds into text tables and into points for the chart. Both take the same
 * path: a vector with one value per round goes to measure::Summarize, and its median, lowest and
 * highest become either a table cell or a ChartRange. Subjects and rounds are read by the same
 * index, and so are settings and tables, so the caller must pass the subjects and settings that
 * RunRounds was given. Subject 0 is taken to be the body alone.
 */
#include "demo/results_table.h"

#include <algorithm>
#include <string>
#include <vector>

#include "bench/measure/summary.h"

namespace demo {
namespace {

using Cells = std::vector<std::string>;

// No rounds give a default range, without asking Summarize about an empty vector; the chart draws
// no bar for a median that is not above 0.
ChartRange RangeOf(const std::vector<double>& values) {
    if (values.empty()) {
        return {};
    }
    const measure::Summary s = measure::Summarize(values);
    return {s.median, s.min, s.max};
}

const char* Figure(const char* format, const std::vector<double>& values) {
    return measure::Spread(format, measure::Summarize(values));
}

// The setting of s.hostWork with this share, or -1 when the demo did not play it.
int HostWorkIndex(const Settings& s, double share) {
    // The shares are compared exactly, which works for 0.0 and 0.5 because a double holds both
    // without rounding. The first match wins.
    for (size_t h = 0; h < s.hostWork.size(); ++h) {
        if (s.hostWork[h].share == share) {
            return static_cast<int>(h);
        }
    }
    return -1;
}

}  // namespace

void PrintResults(const Settings& s, const std::vector<measure::Subject>& subjects,
                  const Rounds& rounds, Report& report) {
    // Counted from what the body alone recorded, not from s.rounds, so a run that stopped early
    // reports the rounds it got to; 0 without subjects or settings.
    const int count = rounds.subjects.empty() || rounds.subjects[0].byHostWork.empty()
                          ? 0
                          : static_cast<int>(rounds.subjects[0].byHostWork[0].speedup.size());
    report.Say(
        "\nEach figure: the median of %d round%s (lowest..highest). speedup = the body alone's\n"
        "time / the deliverable's, limit = the body alone's time / N body copies on N plain\n"
        "threads without Brennik, both in the same round. With the host busy, it waits after\n"
        "each call for its share of B / N (B = the body alone's ms per frame in the round,\n"
        "N = workers): the deliverable's time is the wall time of its calls and waits, the\n"
        "body alone's its calls plus the same waits, and the plain threads have a thread of\n"
        "the host's doing the same waits, each once its frame is done\n",
        count, count == 1 ? "" : "s");
    // Every cell of every table first, then each column as wide as its widest
    // in all of them: a figure of three digits (100 frames/s and more) moves
    // no column, and the tables' columns stand one under the other.
    const Cells head = {"subject",  "workers", "host wait ms",    "ms per frame",
                        "frames/s", "speedup", "machine's limit", "speedup / limit"};
    std::vector<std::vector<Cells>> tables;
    // A setting gets its table even when only the heading row is filled: the last loop finds each
    // title by the table's index.
    for (size_t h = 0; h < s.hostWork.size(); ++h) {
        std::vector<Cells> rows = {head};
        for (size_t i = 0; i < subjects.size(); ++i) {
            const HostWorkRounds& r = rounds.subjects[i].byHostWork[h];
            if (r.speedup.empty()) {
                continue;  // the body alone, timed with the host idle only
            }
            // The body alone is its own measure: its speedup is 1 by definition, and no plain
            // threads are timed for it.
            const bool body = i == 0;
            // The # in %#.3g keeps trailing zeros, so a wait of 2.5 ms reads 2.50.
            rows.push_back({subjects[i].label, std::to_string(subjects[i].workers),
                            s.hostWork[h].share == 0 ? "0" : Figure("%#.3g", r.waitMs),
                            Figure("%.1f", r.msPerFrame), Figure("%.2f", r.framesPerSecond),
                            body ? "1" : Figure("%.2f", r.speedup),
                            body ? "-" : Figure("%.2f", r.limit),
                            body ? "-" : Figure("%.2f", r.ofLimit)});
        }
        tables.push_back(rows);
    }
    std::vector<size_t> widths(head.size(), 0);
    for (const std::vector<Cells>& rows : tables) {
        for (const Cells& row : rows) {
            for (size_t c = 0; c < row.size(); ++c) {
                widths[c] = std::max(widths[c], row[c].size());
            }
        }
    }
    for (size_t h = 0; h < tables.size(); ++h) {
        report.Say("\n%s:\n", s.hostWork[h].title);
        for (const Cells& row : tables[h]) {
            std::string line;
            for (size_t c = 0; c < row.size(); ++c) {
                // The counts right-aligned, every other column left-aligned,
                // two spaces between columns, none after the last.
                const std::string pad(widths[c] - row[c].size(), ' ');
                // The pad's length cannot wrap below 0, since widths[c] is the largest size in the
                // column. Under the 7 letters of "workers" a count of 2 gets six spaces before it.
                line += (c == 0 ? "" : "  ") + (c == 1 ? pad + row[c] : row[c]) +
                        (c == 1 || c + 1 == row.size() ? "" : pad);
            }
            report.Say("%s\n", line.c_str());
        }
    }
}

std::vector<ChartPoint> ChartPointsOf(const Settings& s,
                                      const std::vector<measure::Subject>& subjects,
                                      const Rounds& rounds) {
    // RunRounds records the body alone under setting 0, so its speedup reaches the chart only when
    // the idle setting comes first.
    const int idle = HostWorkIndex(s, 0.0);
    const int busy = HostWorkIndex(s, 0.5);
    std::vector<ChartPoint> points;
    for (size_t i = 0; i < subjects.size(); ++i) {
        const SubjectRounds& r = rounds.subjects[i];
        ChartPoint p{subjects[i].workers, {}, {}, {}, {}};
        if (idle >= 0) {
            p.speedup = RangeOf(r.byHostWork[idle].speedup);
            p.limit = RangeOf(r.byHostWork[idle].limit);
        }
        if (busy >= 0 && i > 0) {
            p.busySpeedup = RangeOf(r.byHostWork[busy].speedup);
            p.busyLimit = RangeOf(r.byHostWork[busy].limit);
        }
        points.push_back(p);
    }
    return points;
}

}  // namespace demo
