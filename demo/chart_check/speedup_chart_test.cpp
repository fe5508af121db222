// The speedup chart's layout on a table of builds, machines and figures, from
// those of a real run to those at the edges (many builds, three-digit
// speedups, a long subtitle, one processor), each with the host idle only and
// with the host busy too: every text lies inside the picture and off every
// other text, off the plot and off the legend's samples; every mark of a
// figure lies inside the plot, and each series' marks in a column of their
// own. What the layout keeps apart by construction, it keeps apart here
// whatever the figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "demo/chart_layout.h"

namespace {

struct ChartCase {
    const char* name;
    std::vector<int> workers;  // the deliverables' counts
    int cores;
    double gain = 1;  // the figures: the speedups of a machine, times this
    std::string subtitle = "60 frames of 1920 x 1080, workload 4, median of 5 rounds";
};

demo::ChartRange Around(double median) {
    return {median, median * 0.94, median * 1.04};
}

// Figures shaped as a machine gives them: the plain threads somewhat under
// min(N, cores), Brennik somewhat under those, each with a range around it;
// with the host busy, both a little lower again.
std::vector<demo::ChartPoint> PointsOf(const ChartCase& c, bool busy) {
    std::vector<demo::ChartPoint> points = {{1, {1, 1, 1}, {}, {}, {}}};
    for (const int n : c.workers) {
        const double limit = std::min(n, c.cores) * 0.9 * c.gain;
        const double speedup = limit * 0.85;
        demo::ChartPoint p{n, Around(speedup), Around(limit), {}, {}};
        if (busy) {
            p.busySpeedup = Around(speedup * 0.8);
            p.busyLimit = Around(limit * 0.9);
        }
        points.push_back(p);
    }
    return points;
}

// The marks of a worker count, each series' in its column: all four with the
// host busy, the idle two otherwise; the body alone's point is Brennik's.
std::vector<demo::Mark> SeriesShown(bool busy) {
    std::vector<demo::Mark> marks = {demo::Mark::Brennik, demo::Mark::Limit};
    if (busy) {
        marks.push_back(demo::Mark::BusyBrennik);
        marks.push_back(demo::Mark::BusyLimit);
    }
    return marks;
}

const demo::ChartRange& RangeOf(const demo::ChartPoint& p, demo::Mark mark) {
    switch (mark) {
        case demo::Mark::Limit:
            return p.limit;
        case demo::Mark::BusyBrennik:
            return p.busySpeedup;
        case demo::Mark::BusyLimit:
            return p.busyLimit;
        default:
            return p.speedup;
    }
}

bool Overlap(const demo::ChartBox& a, const demo::ChartBox& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Inside(const demo::ChartBox& inner, const demo::ChartBox& outer) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

// On its edge counts: the ideal line ends in the plot's corner.
bool Within(double x, double y, const demo::ChartBox& box) {
    constexpr double Edge = 0.01;
    return x >= box.left - Edge && x <= box.right + Edge && y >= box.top - Edge &&
           y <= box.bottom + Edge;
}

std::string Shown(const demo::ChartBox& b) {
    return "(" + std::to_string(static_cast<int>(b.left)) + "," +
           std::to_string(static_cast<int>(b.top)) + ")-(" +
           std::to_string(static_cast<int>(b.right)) + "," +
           std::to_string(static_cast<int>(b.bottom)) + ")";
}

class SpeedupChart : public testing::TestWithParam<std::tuple<ChartCase, bool>> {};

TEST_P(SpeedupChart, NoTextOnAnotherNorOnTheMarks) {
    const ChartCase& c = std::get<0>(GetParam());
    const bool busy = std::get<1>(GetParam());
    const std::vector<demo::ChartPoint> points = PointsOf(c, busy);
    const demo::ChartLayout layout(points, c.cores,
                                   {"Brennik: speedup over the body alone",
                                    c.subtitle + ", " + std::to_string(c.cores) + " processors"});
    const demo::ChartBox picture{0, 0, layout.Width(), layout.Height()};
    const demo::ChartBox plot = layout.Plot();
    std::vector<demo::ChartBox> samples;
    for (const demo::LegendEntry& e : layout.Legend()) {
        // A sample's line, bar and marker.
        samples.push_back({layout.LegendX() - 4, e.y - 14, layout.LegendX() + 40, e.y + 4});
    }
    const std::vector<demo::ChartLabel>& labels = layout.Labels();
    // A figure under the axis for every measured median: the body alone's
    // speedup and each series' at every build.
    ASSERT_GE(labels.size(), 1 + SeriesShown(busy).size() * c.workers.size());
    ASSERT_EQ(layout.Busy(), busy);
    for (const demo::Mark m : SeriesShown(busy)) {
        EXPECT_TRUE(std::any_of(layout.Legend().begin(), layout.Legend().end(),
                                [m](const demo::LegendEntry& e) { return e.mark == m; }))
            << "no legend entry for series " << static_cast<int>(m);
    }
    for (size_t i = 0; i < labels.size(); ++i) {
        const demo::ChartBox box = labels[i].Box();
        const std::string what = "\"" + labels[i].text + "\" " + Shown(box);
        EXPECT_TRUE(Inside(box, picture)) << what << " is cut off at the picture's edge";
        EXPECT_FALSE(Overlap(box, plot)) << what << " lies on the plot " << Shown(plot);
        for (const demo::ChartBox& sample : samples) {
            EXPECT_FALSE(Overlap(box, sample)) << what << " lies on a legend sample";
        }
        for (size_t j = i + 1; j < labels.size(); ++j) {
            EXPECT_FALSE(Overlap(box, labels[j].Box()))
                << what << " lies on \"" << labels[j].text << "\" " << Shown(labels[j].Box());
        }
    }
    // Every mark inside the plot; and no mark's reach on another's: every
    // series of every build stands in a column of its own, and the body
    // alone's dot in its own too.
    struct Column {
        double x;
        std::string what;
    };
    std::vector<Column> columns = {{layout.MarkX(demo::Mark::Brennik, 1), "the body alone"}};
    for (const demo::ChartPoint& p : points) {
        for (const demo::Mark m : SeriesShown(busy)) {
            const demo::ChartRange& r = RangeOf(p, m);
            const double x = layout.MarkX(m, p.workers);
            for (const double s : {r.min, r.max}) {
                EXPECT_TRUE(p.workers == 1 || Within(x, layout.Y(s), plot))
                    << "series " << static_cast<int>(m) << " at " << p.workers;
            }
            if (p.workers > 1) {
                columns.push_back({x, "series " + std::to_string(static_cast<int>(m)) + " at " +
                                          std::to_string(p.workers)});
            }
        }
    }
    for (size_t i = 0; i < columns.size(); ++i) {
        for (size_t j = i + 1; j < columns.size(); ++j) {
            EXPECT_GE(std::abs(columns[i].x - columns[j].x), 2 * demo::MarkReach)
                << columns[i].what << " meets " << columns[j].what;
        }
    }
    // The processors' flat line, from WorkerCount cores on, and the ideal line.
    EXPECT_TRUE(Within(layout.X(layout.MaxWorkers()), layout.Y(layout.MaxWorkers()), plot));
    EXPECT_TRUE(Within(layout.X(std::min(c.cores, layout.MaxWorkers())),
                       layout.Y(std::min(c.cores, layout.MaxWorkers())), plot));
}

const ChartCase ChartCases[] = {
    {"w2_to_w8_on_2_processors", {2, 3, 4, 6, 8}, 2},
    {"w2_to_w8_on_4_processors", {2, 3, 4, 6, 8}, 4},
    {"w2_to_w8_on_15_processors", {2, 3, 4, 6, 8}, 15},
    {"w2_to_w8_on_16_processors", {2, 3, 4, 6, 8}, 16},
    {"w2_to_w4_on_2_processors", {2, 3, 4}, 2},
    {"w2_on_16_processors", {2}, 16},
    {"w2_on_1_processor", {2}, 1},
    {"every_count_to_64_on_64_processors", {2, 3, 4, 5, 6, 7, 8, 12, 16, 24, 32, 48, 64}, 64},
    {"three_digit_speedups", {2, 3, 4, 6, 8}, 8, 40},
    {"speedups_under_one", {2, 3, 4, 6, 8}, 16, 0.01},
    {"long_subtitle",
     {2, 3, 4, 6, 8},
     15,
     1,
     "600 frames of 3840 x 2160, workload 40, median of 25 rounds, on a machine whose name is "
     "long enough to run past the plot's right edge"},
};

INSTANTIATE_TEST_SUITE_P(Builds, SpeedupChart,
                         testing::Combine(testing::ValuesIn(ChartCases), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<ChartCase, bool>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_host_busy" : "_host_idle");
                         });

}  // namespace
