#include "demo/speedup_chart.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "demo/svg_writer.h"
#include "demo/user_path.h"

namespace demo {
namespace {

const char* const Blue = "#1f5fbf";
const char* const Green = "#2a9d4a";
const char* const Grey = "#888";
const char* const Orange = "#e08000";

const std::string BrennikLine = std::string("stroke=\"") + Blue + "\" stroke-width=\"2.5\"";
const std::string LimitLine = std::string("stroke=\"") + Green + "\" stroke-width=\"2\"";
const std::string IdealLine =
    std::string("stroke=\"") + Grey + "\" stroke-width=\"2\" stroke-dasharray=\"7 5\"";
const std::string CoresLine =
    std::string("stroke=\"") + Orange + "\" stroke-width=\"2\" stroke-dasharray=\"2 4\"";

std::string BarStyle(const char* colour) {
    return std::string("stroke=\"") + colour + "\" stroke-width=\"1.5\"";
}

void Grid(SvgWriter& svg, const ChartLayout& a) {
    svg.OpenGroup("grid");
    for (int w = 1; w <= a.MaxWorkers(); ++w) {
        svg.Line(a.At(w, 0), a.At(w, a.MaxSpeedup()), "stroke=\"#e4e4e4\"");
    }
    for (double s = a.SpeedupStep(); s <= a.MaxSpeedup(); s += a.SpeedupStep()) {
        svg.Line(a.At(0, s), a.At(a.MaxWorkers(), s), "stroke=\"#e4e4e4\"");
    }
    svg.CloseGroup();
}

void Axes(SvgWriter& svg, const ChartLayout& a) {
    svg.OpenGroup("axes");
    const std::string axis = "stroke=\"#333\" stroke-width=\"1.5\"";
    svg.Line(a.At(0, 0), a.At(a.MaxWorkers(), 0), axis);
    svg.Line(a.At(0, 0), a.At(0, a.MaxSpeedup()), axis);
    svg.CloseGroup();
}

void Reference(SvgWriter& svg, const ChartLayout& a) {
    svg.OpenGroup("reference");
    svg.Line(a.At(0, 0), a.At(a.MaxWorkers(), a.MaxWorkers()), IdealLine);
    // Up to WorkerCount cores, min(WorkerCount, cores) is the ideal line:
    // drawn there it would hide it.
    if (a.Cores() < a.MaxWorkers()) {
        svg.Line(a.At(a.Cores(), a.Cores()), a.At(a.MaxWorkers(), a.Cores()), CoresLine);
    }
    svg.CloseGroup();
}

// The machine's limit, a little to the left of each worker count so that its
// bar and Brennik's stand apart, and Brennik's speedup.
void Measured(SvgWriter& svg, const ChartLayout& a, const std::vector<ChartPoint>& sorted) {
    svg.OpenGroup("measured");
    std::vector<SvgPoint> limit;
    std::vector<SvgPoint> speedup;
    for (const ChartPoint& p : sorted) {
        if (p.workers == 1) {
            limit.push_back(a.At(1, 1));
        } else if (p.limit.median > 0) {
            limit.push_back({a.LimitX(p.workers), a.Y(p.limit.median)});
        }
        speedup.push_back(a.At(p.workers, p.speedup.median));
    }
    svg.Polyline(limit, LimitLine);
    svg.Polyline(speedup, BrennikLine);
    for (const ChartPoint& p : sorted) {
        if (p.workers > 1 && p.limit.median > 0) {
            const double x = a.LimitX(p.workers);
            svg.Bar(x, a.Y(p.limit.min), a.Y(p.limit.max), 4, BarStyle(Green));
            svg.Square({x, a.Y(p.limit.median)}, 8, Green);
        }
        if (p.workers > 1) {
            svg.Bar(a.X(p.workers), a.Y(p.speedup.min), a.Y(p.speedup.max), 4, BarStyle(Blue));
        }
        svg.Dot(a.At(p.workers, p.speedup.median), 4.5, Blue);
    }
    svg.CloseGroup();
}

void Labels(SvgWriter& svg, const ChartLayout& a) {
    svg.OpenGroup("labels");
    for (const ChartLabel& l : a.Labels()) {
        std::string style = l.anchor == Anchor::Start    ? "text-anchor=\"start\""
                            : l.anchor == Anchor::Middle ? "text-anchor=\"middle\""
                                                         : "text-anchor=\"end\"";
        char size[32];
        std::snprintf(size, sizeof size, " font-size=\"%.0f\"", l.size);
        style += size;
        if (l.bold) {
            style += " font-weight=\"bold\"";
        }
        if (!l.fill.empty()) {
            style += " fill=\"" + l.fill + "\"";
        }
        if (l.upward) {
            style +=
                " transform=\"rotate(-90 " + SvgNumber(l.at.x) + " " + SvgNumber(l.at.y) + ")\"";
        }
        svg.Text(l.at, l.text, style);
    }
    svg.CloseGroup();
}

// Each entry's sample: the mark as the plot draws it (its line and, for a
// measured series, its bar and marker in its colour), left of its text.
void LegendSamples(SvgWriter& svg, const ChartLayout& a) {
    svg.OpenGroup("legend");
    const double x = a.LegendX();
    for (const LegendEntry& e : a.Legend()) {
        const double middle = e.y - 5;
        const bool brennik = e.mark == Mark::Brennik;
        const std::string& line = brennik                 ? BrennikLine
                                  : e.mark == Mark::Limit ? LimitLine
                                  : e.mark == Mark::Ideal ? IdealLine
                                                          : CoresLine;
        svg.Line({x, middle}, {x + 36, middle}, line);
        if (brennik || e.mark == Mark::Limit) {
            const char* colour = brennik ? Blue : Green;
            svg.Bar(x + 18, middle - 8, middle + 8, 4, BarStyle(colour));
            if (brennik) {
                svg.Dot({x + 18, middle}, 4.5, colour);
            } else {
                svg.Square({x + 18, middle}, 8, colour);
            }
        }
    }
    svg.CloseGroup();
}

}  // namespace

std::string SpeedupChartSvg(const std::vector<ChartPoint>& points, int cores,
                            const ChartText& text) {
    std::vector<ChartPoint> sorted = points;
    std::sort(sorted.begin(), sorted.end(),
              [](const ChartPoint& a, const ChartPoint& b) { return a.workers < b.workers; });
    const ChartLayout layout(sorted, cores, text);
    SvgWriter svg(static_cast<int>(layout.Width()), static_cast<int>(layout.Height()), 13,
                  ChartFont);
    Grid(svg, layout);
    Axes(svg, layout);
    Reference(svg, layout);
    Measured(svg, layout, sorted);
    Labels(svg, layout);
    LegendSamples(svg, layout);
    return svg.Finished();
}

bool WriteSpeedupChart(const std::string& path, const std::vector<ChartPoint>& points, int cores,
                       const ChartText& text) {
    const std::string s = SpeedupChartSvg(points, cores, text);
    std::unique_ptr<FILE, int (*)(FILE*)> f(OpenFile(path, "wb"), &std::fclose);
    if (f == nullptr) {
        return false;
    }
    const bool written = std::fwrite(s.data(), 1, s.size(), f.get()) == s.size();
    return std::fclose(f.release()) == 0 && written;
}

}  // namespace demo
