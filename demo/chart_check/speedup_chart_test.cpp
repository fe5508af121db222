// The speedup chart for a table of builds and machines, read back as a
// reader sees it (chart_faults.h); and the check itself, shown each fault.
#include "demo/speedup_chart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "demo/chart_check/chart_faults.h"

namespace {

struct ChartCase {
    const char* name;
    std::vector<int> workers;  // the deliverables' counts
    int cores;
};

// Figures shaped as a machine gives them: the plain threads somewhat under
// min(N, cores), Brennik somewhat under those, each with a range around it.
std::vector<demo::ChartPoint> PointsOf(const ChartCase& c) {
    std::vector<demo::ChartPoint> points = {{1, {1, 1, 1}, {}}};
    for (const int n : c.workers) {
        const double limit = std::min(n, c.cores) * 0.9;
        const double speedup = limit * 0.85;
        points.push_back(
            {n, {speedup, speedup * 0.94, speedup * 1.04}, {limit, limit * 0.95, limit * 1.03}});
    }
    return points;
}

std::string ChartOf(const ChartCase& c) {
    return demo::SpeedupChartSvg(PointsOf(c), c.cores,
                                 {"Brennik: speedup over the body alone",
                                  "60 frames of 1920 x 1080, workload 4, median of 5 rounds, " +
                                      std::to_string(c.cores) + " cores"});
}

int Count(const chart_check::Chart& chart, chart_check::Shape shape) {
    return static_cast<int>(std::count_if(
        chart.marks.begin(), chart.marks.end(),
        [&](const chart_check::Mark& m) { return m.shape == shape && m.legendEntry < 0; }));
}

class SpeedupChart : public testing::TestWithParam<ChartCase> {};

TEST_P(SpeedupChart, NothingOverlapsAndTheLegendExplainsEveryMark) {
    const std::string svg = ChartOf(GetParam());
    std::string error;
    const chart_check::Chart chart = chart_check::ReadChart(svg, error);
    ASSERT_EQ(error, "");
    // What is checked is the whole chart: a dot per point, a bar per
    // deliverable for each of the two series.
    const int deliverables = static_cast<int>(GetParam().workers.size());
    EXPECT_EQ(Count(chart, chart_check::Shape::Dot), deliverables + 1);
    EXPECT_EQ(Count(chart, chart_check::Shape::Bar), 2 * deliverables);
    const std::vector<std::string> faults = chart_check::FaultsOf(chart, {});
    for (const std::string& fault : faults) {
        ADD_FAILURE() << fault;
    }
    EXPECT_TRUE(faults.empty()) << svg;
}

const ChartCase ChartCases[] = {
    {"w2_to_w8_on_2_cores", {2, 3, 4, 6, 8}, 2},
    {"w2_to_w8_on_4_cores", {2, 3, 4, 6, 8}, 4},
    {"w2_to_w8_on_15_cores", {2, 3, 4, 6, 8}, 15},
    {"w2_to_w8_on_16_cores", {2, 3, 4, 6, 8}, 16},
    {"w2_to_w4_on_2_cores", {2, 3, 4}, 2},
    {"w2_to_w4_on_4_cores", {2, 3, 4}, 4},
    {"w2_on_2_cores", {2}, 2},
    {"w2_on_16_cores", {2}, 16},
};

INSTANTIATE_TEST_SUITE_P(Builds, SpeedupChart, testing::ValuesIn(ChartCases),
                         [](const testing::TestParamInfo<ChartCase>& info) {
                             return std::string(info.param.name);
                         });

// A fault put into a good chart, and what the check must say of it.
struct FaultCase {
    const char* name;
    const char* replaced;  // text of the good chart replaced ("" : appended at the end)
    const char* by;
    const char* said;  // part of the line the check must give
};

class SpeedupChartCheck : public testing::TestWithParam<FaultCase> {};

TEST_P(SpeedupChartCheck, SaysWhatIsWrong) {
    std::string svg = ChartOf(ChartCases[1]);
    ASSERT_EQ(chart_check::FaultsOfSvg(svg, {}), std::vector<std::string>());
    const FaultCase& c = GetParam();
    const size_t at = *c.replaced == '\0' ? svg.rfind("</svg>") : svg.find(c.replaced);
    ASSERT_NE(at, std::string::npos) << c.replaced;
    svg.replace(at, std::string(c.replaced).size(), c.by);
    const std::vector<std::string> faults = chart_check::FaultsOfSvg(svg, {});
    std::string all;
    for (const std::string& fault : faults) {
        all += fault + "\n";
    }
    EXPECT_NE(all.find(c.said), std::string::npos) << all;
}

const FaultCase FaultCases[] = {
    {"label_on_a_line", "", "<text x=\"300\" y=\"420\">on the axis</text>\n</svg>",
     "lies on a line of #333"},
    {"labels_on_each_other", "",
     "<text x=\"650\" y=\"30\">a</text><text x=\"652\" y=\"32\">b</text></svg>",
     "label \"a\" (650,20)-(658,33) overlaps label \"b\""},
    {"label_cut_off", "", "<text x=\"700\" y=\"30\">far right</text></svg>", "is cut off"},
    {"cores_line_on_the_ideal_line", "<g class=\"reference\">",
     "<g class=\"reference\"><line x1=\"90.0\" y1=\"420.0\" x2=\"365.0\" y2=\"250.0\" "
     "stroke=\"#e08000\" stroke-width=\"2\" stroke-dasharray=\"2 4\"/>",
     "the line of #e08000 dashed 2 4 (90,420)-(365,250) lies on the line of #888"},
    {"tick_at_0", "", "<text x=\"90\" y=\"442\" text-anchor=\"middle\">0</text></svg>",
     "the x axis has a tick at 0"},
    {"mark_missing_from_the_legend", "",
     "<circle cx=\"700\" cy=\"100\" r=\"3\" fill=\"#f00\"/></svg>",
     "the legend has no entry for the dot of #f00"},
    {"bar_not_said_to_be_a_range", "bar: its range, lowest..highest", "bar: lowest..highest",
     "the legend's bar of #1f5fbf is not said to be a range"},
};

INSTANTIATE_TEST_SUITE_P(Faults, SpeedupChartCheck, testing::ValuesIn(FaultCases),
                         [](const testing::TestParamInfo<FaultCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
