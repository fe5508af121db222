/*
 * Builds the speedup chart as SVG text and writes it to a file. The points are sorted by worker
 * count, a ChartLayout is made from them, and each drawing function asks that layout for positions
 * and appends one group to a shared SvgWriter. SVG paints in document order, so the order of the
 * calls decides what lies on top: grid, axes and reference lines first, the measurements over
 * them. The table SeriesOf drives both plot and legend, so a series looks the same in the two.
 */
#include "demo/speedup_chart.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "demo/svg_writer.h"
#include "demo/user_path.h"

namespace demo {
namespace {

// Built before main runs, so MarkColour must not depend on another file's objects that are
// themselves set up at run time.
const std::string IdealLine = std::string("stroke=\"") + MarkColour(Mark::Ideal) +
                              "\" stroke-width=\"2\" stroke-dasharray=\"7 5\"";
const std::string CoresLine = std::string("stroke=\"") + MarkColour(Mark::Cores) +
                              "\" stroke-width=\"2\" stroke-dasharray=\"2 4\"";

// A measured series: the line joining its medians (dashed with the host
// busy), and its bars and markers (Brennik's dots, the limit's squares), in
// the column the layout gives it.
struct Series {
    Mark mark;
    const char* lineStyle;
    bool square;
    bool busy;
    ChartRange ChartPoint::*range;
};

// The order is the painting order: in each pair the limit comes first and Brennik's series lies
// over it.
const Series SeriesOf[] = {
    {Mark::Limit, "stroke-width=\"2\"", true, false, &ChartPoint::limit},
    {Mark::Brennik, "stroke-width=\"2.5\"", false, false, &ChartPoint::speedup},
    {Mark::BusyLimit, "stroke-width=\"2\" stroke-dasharray=\"6 3\"", true, true,
     &ChartPoint::busyLimit},
    {Mark::BusyBrennik, "stroke-width=\"2.5\" stroke-dasharray=\"6 3\"", false, true,
     &ChartPoint::busySpeedup},
};

// Null for Ideal and Cores, which have no measured series; LegendSamples then draws a plain line.
const Series* SeriesFor(Mark mark) {
    for (const Series& s : SeriesOf) {
        if (s.mark == mark) {
            return &s;
        }
    }
    return nullptr;
}

std::string LineOf(const Series& s) {
    return std::string("stroke=\"") + MarkColour(s.mark) + "\" " + s.lineStyle;
}

std::string BarStyle(const char* colour) {
    return std::string("stroke=\"") + colour + "\" stroke-width=\"1.5\"";
}

void Marker(SvgWriter& svg, const Series& s, SvgPoint at) {
    // The square reaches MarkReach - 0.5 from its centre, as far as the caps of the bars.
    if (s.square) {
        svg.Square(at, 2 * (MarkReach - 0.5), MarkColour(s.mark));
    } else {
        svg.Dot(at, MarkReach, MarkColour(s.mark));
    }
}

void Grid(SvgWriter& svg, const ChartLayout& a) {
    svg.OpenGroup("grid");
    // Both loops start past 0, where the axes are drawn. The second ends only if SpeedupStep() is
    // above 0.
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
        // With 4 cores and 8 workers this runs flat from (4, 4), on the ideal line, to (8, 4).
        svg.Line(a.At(a.Cores(), a.Cores()), a.At(a.MaxWorkers(), a.Cores()), CoresLine);
    }
    svg.CloseGroup();
}

// Each series' line, then its bars and markers over every line: the
// machine's limit and Brennik's speedup with the host idle, then the two with
// the host busy when the chart shows them. Every series starts from the body
// alone's point, where Brennik's dot stands.
void Measured(SvgWriter& svg, const ChartLayout& a, const std::vector<ChartPoint>& sorted) {
    svg.OpenGroup("measured");
    std::vector<const Series*> shown;
    for (const Series& s : SeriesOf) {
        if (!s.busy || a.Busy()) {
            shown.push_back(&s);
        }
    }
    for (const Series* s : shown) {
        std::vector<SvgPoint> line;
        for (const ChartPoint& p : sorted) {
            const ChartRange& r = p.*s->range;
            if (p.workers == 1) {
                // The body alone has no rounds for the limit or the busy host, so those lines
                // start at a fixed 1, the speedup it is recorded with.
                line.push_back(a.At(1, s->mark == Mark::Brennik ? r.median : 1));
            } else if (r.median > 0) {
                // A point without a median is left out, and the line joins its neighbours
                // directly.
                line.push_back({a.MarkX(s->mark, p.workers), a.Y(r.median)});
            }
        }
        svg.Polyline(line, LineOf(*s));
    }
    for (const ChartPoint& p : sorted) {
        for (const Series* s : shown) {
            const ChartRange& r = p.*s->range;
            const double x = a.MarkX(s->mark, p.workers);
            if (p.workers > 1 && r.median > 0) {
                svg.Bar(x, a.Y(r.min), a.Y(r.max), MarkReach - 0.5, BarStyle(MarkColour(s->mark)));
                Marker(svg, *s, {x, a.Y(r.median)});
            } else if (p.workers == 1 && s->mark == Mark::Brennik) {
                // A dot without a bar: the body alone's speedup is recorded as 1 in each round, so
                // its range has no length.
                Marker(svg, *s, a.At(1, r.median));
            }
        }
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
        // Rounded to a whole number: 12.6 becomes 13. The fixed text and the final zero take 14 of
        // the 32 characters, leaving 18 for digits.
        std::snprintf(size, sizeof size, " font-size=\"%.0f\"", l.size);
        style += size;
        if (l.bold) {
            style += " font-weight=\"bold\"";
        }
        if (!l.fill.empty()) {
            style += " fill=\"" + l.fill + "\"";
        }
        if (l.upward) {
            // A quarter turn counter-clockwise about the label's own point; without that centre
            // the turn would be about the picture's origin and carry the label away.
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
        // y grows downwards, so this is 5 above e.y. For e.y = 40 the line lies at 35 and the bar
        // spans 27 to 43.
        const double middle = e.y - 5;
        const Series* series = SeriesFor(e.mark);
        if (series == nullptr) {
            svg.Line({x, middle}, {x + 36, middle}, e.mark == Mark::Ideal ? IdealLine : CoresLine);
            continue;
        }
        svg.Line({x, middle}, {x + 36, middle}, LineOf(*series));
        svg.Bar(x + 18, middle - 8, middle + 8, MarkReach - 0.5,
                BarStyle(MarkColour(series->mark)));
        Marker(svg, *series, {x + 18, middle});
    }
    svg.CloseGroup();
}

}  // namespace

std::string SpeedupChartSvg(const std::vector<ChartPoint>& points, int cores,
                            const ChartText& text) {
    // Sorted in a copy, as the caller's vector is const. Measured joins the points in this order;
    // unsorted, its lines would run back and forth.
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
    // fclose comes first so that it runs even after a short write, and its result counts because
    // buffered bytes may fail only when flushed. release() gives up ownership, so f does not close
    // the file a second time.
    return std::fclose(f.release()) == 0 && written;
}

}  // namespace demo
