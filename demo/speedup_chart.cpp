/*
 * Draws the speedup chart as SVG text and, if asked, writes it to a file. SpeedupChartSvg finds
 * the largest worker count and figure, builds the Axes from them and passes these to the drawing
 * functions, which turn values into picture coordinates through X, Y and At. Later shapes cover
 * earlier ones in SVG, so the grid comes first, then the axes, the reference lines and the
 * measured series. The legend shares its line styles with the plot, so a style changed in one
 * place changes in both.
 */
#include "demo/speedup_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "demo/svg_writer.h"

namespace demo {
namespace {

constexpr int Width = 720;
constexpr int Height = 640;
// The plot area; under it, in turn, the ticks, the rows of figures, the x
// axis's title and the legend, each on a line of its own.
constexpr double Left = 90;
// The plot is 640 - 90 = 550 wide and 420 - 80 = 340 high; y grows downwards, so Bottom is the
// larger number.
constexpr double Right = 640;
constexpr double Top = 80;
constexpr double Bottom = 420;
constexpr double TickY = Bottom + 22;
constexpr double SpeedupRowY = Bottom + 46;
constexpr double LimitRowY = Bottom + 64;
constexpr double AxisTitleY = Bottom + 94;
// Four entries 22 apart put the last baseline at 550 + 3 * 22 = 616, still inside the Height of
// 640.
constexpr double LegendTop = Bottom + 130;
constexpr double LegendStep = 22;
// The y axis's ticks stand at least this far apart.
constexpr double LeastTickGap = 24;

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

std::string Fill(const char* colour) {
    return std::string("fill=\"") + colour + "\"";
}

std::string Figure(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

class Axes {
  public:
    // Both arguments must be above 0, as X divides by the one and Y by the other rounded up;
    // SpeedupChartSvg passes at least 1 for each.
    Axes(int maxWorkers, double maxSpeedup) : maxX_(maxWorkers) {
        // A run too short to time can give an infinite figure; the axis
        // then ends at the largest WorkerCount.
        if (!std::isfinite(maxSpeedup)) {
            // With an infinite maximum no step could ever pass the gap test below, and the loop
            // would not end.
            maxSpeedup = maxWorkers;
        }
        // 1, 2, 5, 10, 20, 50, ...: the first step whose ticks stand apart.
        const double steps[] = {1, 2, 5};
        for (double scale = 1;; scale *= 10) {
            for (const double s : steps) {
                step_ = s * scale;
                // The axis ends on a whole number of steps. For a maximum of 16, step 1 leaves 340
                // / 16 = 21.25 between ticks, too little; step 2 keeps the end at 16 with a gap of
                // 42.5 and is taken.
                maxY_ = std::ceil(maxSpeedup / step_) * step_;
                if ((Bottom - Top) * step_ / maxY_ >= LeastTickGap) {
                    return;
                }
            }
        }
    }
    double X(double workers) const { return Left + (Right - Left) * workers / maxX_; }
    // Speedup 0 lies on Bottom and maxY_ on Top, so a larger speedup gives a smaller y.
    double Y(double speedup) const { return Bottom - (Bottom - Top) * speedup / maxY_; }
    SvgPoint At(double workers, double speedup) const { return {X(workers), Y(speedup)}; }
    int MaxX() const { return maxX_; }
    double MaxY() const { return maxY_; }
    double StepY() const { return step_; }

  private:
    int maxX_;
    double maxY_ = 1;
    double step_ = 1;
};

void Grid(SvgWriter& svg, const Axes& a) {
    svg.OpenGroup("grid");
    for (int w = 1; w <= a.MaxX(); ++w) {
        svg.Line(a.At(w, 0), a.At(w, a.MaxY()), "stroke=\"#e4e4e4\"");
    }
    // Steps are whole numbers and MaxY is a multiple of them, so the repeated addition stays exact
    // and the last line falls on MaxY itself.
    for (double s = a.StepY(); s <= a.MaxY(); s += a.StepY()) {
        svg.Line(a.At(0, s), a.At(a.MaxX(), s), "stroke=\"#e4e4e4\"");
    }
    svg.CloseGroup();
}

void AxesWithTicks(SvgWriter& svg, const Axes& a) {
    svg.OpenGroup("axes");
    const std::string axis = "stroke=\"#333\" stroke-width=\"1.5\"";
    svg.Line(a.At(0, 0), a.At(a.MaxX(), 0), axis);
    svg.Line(a.At(0, 0), a.At(0, a.MaxY()), axis);
    // No tick at 0: there is no build, nor the body alone, with no workers.
    for (int w = 1; w <= a.MaxX(); ++w) {
        svg.Text({a.X(w), TickY}, std::to_string(w), "text-anchor=\"middle\"");
    }
    for (double s = 0; s <= a.MaxY(); s += a.StepY()) {
        char tick[16];
        std::snprintf(tick, sizeof tick, "%.0f", s);
        // Text is placed by its baseline; 5 further down centres the figure on its grid line.
        svg.Text({Left - 12, a.Y(s) + 5}, tick, "text-anchor=\"end\"");
    }
    svg.Text({(Left + Right) / 2, AxisTitleY}, "WorkerCount (1 = the body alone)",
             "text-anchor=\"middle\" font-size=\"15\"");
    const double middle = (Top + Bottom) / 2;
    svg.Text({28, middle}, "speedup over the body alone",
             "transform=\"rotate(-90 28 " + SvgNumber(middle) +
                 ")\" text-anchor=\"middle\" font-size=\"15\"");
    svg.CloseGroup();
}

void Reference(SvgWriter& svg, const Axes& a, int cores) {
    svg.OpenGroup("reference");
    // Fits the plot because the y axis is made to reach at least the largest worker count.
    svg.Line(a.At(0, 0), a.At(a.MaxX(), a.MaxX()), IdealLine);
    // Up to WorkerCount cores, min(WorkerCount, cores) is the ideal line:
    // drawn there it would hide it.
    if (cores < a.MaxX()) {
        // With 4 cores and up to 8 workers this runs level from (4, 4) to (8, 4), branching off
        // the ideal line.
        svg.Line(a.At(cores, cores), a.At(a.MaxX(), cores), CoresLine);
    }
    svg.CloseGroup();
}

// The machine's limit, a little to the left of each worker count so that its
// bar and Brennik's stand apart; Brennik's speedup; and their figures in the
// rows under the x axis.
void Measured(SvgWriter& svg, const Axes& a, const std::vector<ChartPoint>& sorted) {
    // In worker counts, not pixels: with 8 workers on the axis it comes to 550 / 8 * 0.08 = 5.5
    // pixels.
    const double shift = 0.08;
    svg.OpenGroup("measured");
    std::vector<SvgPoint> limit;
    std::vector<SvgPoint> speedup;
    for (const ChartPoint& p : sorted) {
        if (p.workers == 1) {
            // With one worker the limit is set to 1 rather than read from the point, so its line
            // starts on the ideal line, unshifted.
            limit.push_back(a.At(1, 1));
        } else if (p.limit.median > 0) {
            limit.push_back(a.At(p.workers - shift, p.limit.median));
        }
        speedup.push_back(a.At(p.workers, p.speedup.median));
    }
    svg.Polyline(limit, LimitLine);
    svg.Polyline(speedup, BrennikLine);
    // A second pass over the points, so that bars and markers lie on top of both lines.
    for (const ChartPoint& p : sorted) {
        if (p.workers > 1 && p.limit.median > 0) {
            const double x = a.X(p.workers - shift);
            svg.Bar(x, a.Y(p.limit.min), a.Y(p.limit.max), 4, BarStyle(Green));
            svg.Square({x, a.Y(p.limit.median)}, 8, Green);
        }
        if (p.workers > 1) {
            svg.Bar(a.X(p.workers), a.Y(p.speedup.min), a.Y(p.speedup.max), 4, BarStyle(Blue));
        }
        svg.Dot(a.At(p.workers, p.speedup.median), 4.5, Blue);
    }
    svg.CloseGroup();

    svg.Text({Left - 12, SpeedupRowY}, "speedup", "text-anchor=\"end\" " + Fill(Blue));
    svg.Text({Left - 12, LimitRowY}, "limit", "text-anchor=\"end\" " + Fill(Green));
    for (const ChartPoint& p : sorted) {
        // The figures are centred under the tick of their worker count, without the shift of the
        // limit's marks.
        svg.Text({a.X(p.workers), SpeedupRowY}, Figure(p.speedup.median),
                 "text-anchor=\"middle\" " + Fill(Blue));
        if (p.workers > 1 && p.limit.median > 0) {
            svg.Text({a.X(p.workers), LimitRowY}, Figure(p.limit.median),
                     "text-anchor=\"middle\" " + Fill(Green));
        }
    }
}

// A legend entry: a sample of the mark as the plot draws it (its line and,
// for a measured series, its bar and marker in its colour), then its text.
enum class Marker { None, Dot, Square };

// y is the baseline of the text, and the sample is centred 5 above it. An empty line draws no
// line, and colour may be null only with Marker::None, since nothing else reads it.
void LegendEntry(SvgWriter& svg, double y, const std::string& line, Marker marker,
                 const char* colour, const std::string& text) {
    const double x = Left;
    const double middle = y - 5;
    svg.OpenGroup("legend-entry");
    if (!line.empty()) {
        svg.Line({x, middle}, {x + 36, middle}, line);
    }
    if (marker != Marker::None) {
        svg.Bar(x + 18, middle - 8, middle + 8, 4, BarStyle(colour));
    }
    if (marker == Marker::Dot) {
        svg.Dot({x + 18, middle}, 4.5, colour);
    } else if (marker == Marker::Square) {
        svg.Square({x + 18, middle}, 8, colour);
    }
    svg.Text({x + 48, y}, text, "");
    svg.CloseGroup();
}

void Legend(SvgWriter& svg, int cores, int maxWorkers) {
    svg.OpenGroup("legend");
    double y = LegendTop;
    LegendEntry(svg, y, BrennikLine, Marker::Dot, Blue,
                "Brennik: median speedup of the rounds; bar: its range, lowest..highest");
    y += LegendStep;
    LegendEntry(svg, y, LimitLine, Marker::Square, Green,
                "machine's limit (N copies on N plain threads): median; bar: its range");
    y += LegendStep;
    LegendEntry(svg, y, IdealLine, Marker::None, nullptr, "ideal: speedup = WorkerCount");
    y += LegendStep;
    const std::string n = std::to_string(cores);
    // The same test as in Reference, so the entry shows a sample line exactly when the plot has
    // one.
    if (cores < maxWorkers) {
        LegendEntry(svg, y, CoresLine, Marker::None, nullptr,
                    "cores: the most " + n + " cores give, from WorkerCount " + n + " on");
    } else {
        LegendEntry(
            svg, y, "", Marker::None, nullptr,
            "cores: " + n + ", no fewer than the largest WorkerCount: no line of their own");
    }
    svg.CloseGroup();
}

}  // namespace

std::string SpeedupChartSvg(const std::vector<ChartPoint>& points, int cores,
                            const ChartText& text) {
    int maxWorkers = 1;
    double maxSpeedup = 1;
    for (const ChartPoint& p : points) {
        maxWorkers = std::max(maxWorkers, p.workers);
        // The upper ends of the ranges count, not the medians, so that the bars fit under the top
        // of the axis too.
        maxSpeedup = std::max({maxSpeedup, p.speedup.max, p.limit.max});
    }
    // The axis is at least as high as the largest worker count, which leaves room for the ideal
    // line even when the measured speedups are low.
    const Axes axes(maxWorkers, std::max(maxSpeedup, static_cast<double>(maxWorkers)));
    // Polylines join their points in the order given, so the points are sorted by worker count, in
    // a copy because the caller's vector is const.
    std::vector<ChartPoint> sorted = points;
    std::sort(sorted.begin(), sorted.end(),
              [](const ChartPoint& a, const ChartPoint& b) { return a.workers < b.workers; });

    SvgWriter svg(Width, Height, 13);
    svg.Text({Width / 2.0, 30}, text.title,
             "text-anchor=\"middle\" font-size=\"18\" font-weight=\"bold\"");
    svg.Text({Width / 2.0, 54}, text.subtitle, "text-anchor=\"middle\" fill=\"#555\"");
    Grid(svg, axes);
    AxesWithTicks(svg, axes);
    // A core count below 1 is taken as 1, here and for the legend alike, so that plot and legend
    // agree.
    Reference(svg, axes, std::max(cores, 1));
    Measured(svg, axes, sorted);
    Legend(svg, std::max(cores, 1), maxWorkers);
    return svg.Finished();
}

bool WriteSpeedupChart(const std::string& path, const std::vector<ChartPoint>& points, int cores,
                       const ChartText& text) {
    const std::string s = SpeedupChartSvg(points, cores, text);
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (f == nullptr) {
        return false;
    }
    const bool written = std::fwrite(s.data(), 1, s.size(), f.get()) == s.size();
    // Closing flushes what is still buffered and can fail itself, so its result counts as well. It
    // stands first so that the file is closed even after a short write, and release() keeps the
    // pointer from closing it again.
    return std::fclose(f.release()) == 0 && written;
}

}  // namespace demo
