#include "demo/speedup_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace demo {
namespace {

// Plot area inside a 720 x 520 picture, with room on the right for the
// label of the last point.
constexpr double Left = 90;
constexpr double Right = 640;
constexpr double Top = 80;
constexpr double Bottom = 440;

// A figure's label is drawn over a white outline of itself, so that where it
// crosses a line or a bar it is still read, and the line does not show through.
#define LabelHalo "stroke=\"white\" stroke-width=\"4\" paint-order=\"stroke\""

std::string Escaped(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string Num(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.1f", v);
    return b;
}

class Axes {
  public:
    Axes(int maxWorkers, double maxSpeedup) : maxX_(maxWorkers), maxY_(maxSpeedup) {}
    double X(double workers) const { return Left + (Right - Left) * workers / maxX_; }
    double Y(double speedup) const { return Bottom - (Bottom - Top) * speedup / maxY_; }
    int MaxX() const { return maxX_; }
    double MaxY() const { return maxY_; }

  private:
    int maxX_;
    double maxY_;
};

void Line(std::ostringstream& svg, const Axes& a, double x0, double y0, double x1, double y1,
          const char* style) {
    svg << "<line x1=\"" << Num(a.X(x0)) << "\" y1=\"" << Num(a.Y(y0)) << "\" x2=\"" << Num(a.X(x1))
        << "\" y2=\"" << Num(a.Y(y1)) << "\" " << style << "/>\n";
}

void Text(std::ostringstream& svg, double x, double y, const std::string& s, const char* style) {
    svg << "<text x=\"" << Num(x) << "\" y=\"" << Num(y) << "\" " << style << ">" << Escaped(s)
        << "</text>\n";
}

void Grid(std::ostringstream& svg, const Axes& a) {
    // No tick at 0: there is no build, nor the body alone, with no workers.
    for (int w = 1; w <= a.MaxX(); ++w) {
        Line(svg, a, w, 0, w, a.MaxY(), "stroke=\"#e4e4e4\"");
        Text(svg, a.X(w), Bottom + 22, std::to_string(w), "text-anchor=\"middle\"");
    }
    for (int s = 0; s <= static_cast<int>(a.MaxY()); ++s) {
        Line(svg, a, 0, s, a.MaxX(), s, "stroke=\"#e4e4e4\"");
        Text(svg, Left - 12, a.Y(s) + 5, std::to_string(s), "text-anchor=\"end\"");
    }
    Line(svg, a, 0, 0, a.MaxX(), 0, "stroke=\"#333\" stroke-width=\"1.5\"");
    Line(svg, a, 0, 0, 0, a.MaxY(), "stroke=\"#333\" stroke-width=\"1.5\"");
    Text(svg, (Left + Right) / 2, Bottom + 50, "WorkerCount (1 = the body alone)",
         "text-anchor=\"middle\" font-size=\"15\"");
    svg << "<text x=\"28\" y=\"" << Num((Top + Bottom) / 2) << "\" transform=\"rotate(-90 28 "
        << Num((Top + Bottom) / 2)
        << ")\" text-anchor=\"middle\" font-size=\"15\">speedup over the body alone</text>\n";
}

void LegendLine(std::ostringstream& svg, double x, double y, const char* style) {
    svg << "<line x1=\"" << Num(x) << "\" y1=\"" << Num(y - 5) << "\" x2=\"" << Num(x + 36)
        << "\" y2=\"" << Num(y - 5) << "\" " << style << "/>\n";
}

void Legend(std::ostringstream& svg, int cores, bool coresAreIdeal) {
    const double x = Left + 20;
    double y = Top + 18;
    LegendLine(svg, x, y, "stroke=\"#888\" stroke-width=\"2\" stroke-dasharray=\"7 5\"");
    Text(svg, x + 46, y, "ideal: speedup = WorkerCount", "");
    y += 24;
    // With as many cores as the largest WorkerCount the cores line would lie
    // on the ideal line: it is not drawn, and its entry says so.
    if (!coresAreIdeal) {
        LegendLine(svg, x, y, "stroke=\"#e08000\" stroke-width=\"2\" stroke-dasharray=\"2 4\"");
    }
    Text(svg, x + 46, y,
         "cores: min(WorkerCount, " + std::to_string(cores) + " cores)" +
             (coresAreIdeal ? ", the ideal line here" : ""),
         "");
    y += 24;
    LegendLine(svg, x, y, "stroke=\"#2a9d4a\" stroke-width=\"2\"");
    svg << "<rect x=\"" << Num(x + 13.5) << "\" y=\"" << Num(y - 9.5)
        << "\" width=\"9\" height=\"9\" fill=\"#2a9d4a\"/>\n";
    Text(svg, x + 46, y, "machine's limit: N copies on N plain threads (bars: range)", "");
    y += 24;
    LegendLine(svg, x, y, "stroke=\"#1f5fbf\" stroke-width=\"2.5\"");
    svg << "<circle cx=\"" << Num(x + 18) << "\" cy=\"" << Num(y - 5)
        << "\" r=\"4.5\" fill=\"#1f5fbf\"/>\n";
    Text(svg, x + 46, y, "Brennik (bars: range over the rounds)", "");
}

// A vertical bar from min to max with short caps.
void RangeBar(std::ostringstream& svg, const Axes& a, double x, const ChartRange& r,
              const char* colour) {
    const std::string style = std::string("stroke=\"") + colour + "\" stroke-width=\"1.5\"";
    Line(svg, a, x, r.min, x, r.max, style.c_str());
    const double cap = 0.06;
    Line(svg, a, x - cap, r.min, x + cap, r.min, style.c_str());
    Line(svg, a, x - cap, r.max, x + cap, r.max, style.c_str());
}

}  // namespace

bool WriteSpeedupChart(const std::string& path, const std::vector<ChartPoint>& points, int cores,
                       const ChartText& text) {
    int maxWorkers = 1;
    double maxSpeedup = 1;
    for (const ChartPoint& p : points) {
        maxWorkers = std::max(maxWorkers, p.workers);
        maxSpeedup = std::max({maxSpeedup, p.speedup.max, p.limit.max});
    }
    const Axes axes(maxWorkers, std::ceil(std::max(maxSpeedup, static_cast<double>(maxWorkers))));
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"720\" height=\"520\" "
        << "viewBox=\"0 0 720 520\" font-family=\"sans-serif\" font-size=\"13\">\n"
        << "<rect width=\"720\" height=\"520\" fill=\"white\"/>\n";
    Text(svg, 360, 30, text.title, "text-anchor=\"middle\" font-size=\"18\" font-weight=\"bold\"");
    Text(svg, 360, 54, text.subtitle, "text-anchor=\"middle\" fill=\"#555\"");
    Grid(svg, axes);

    Line(svg, axes, 0, 0, maxWorkers, maxWorkers,
         "stroke=\"#888\" stroke-width=\"2\" stroke-dasharray=\"7 5\"");
    // Where it would lie on the ideal line it is left out (the legend says so).
    const int cap = std::clamp(cores, 1, maxWorkers);
    if (cap < maxWorkers) {
        svg << "<polyline fill=\"none\" stroke=\"#e08000\" stroke-width=\"2\" "
            << "stroke-dasharray=\"2 4\" points=\"" << Num(axes.X(0)) << "," << Num(axes.Y(0))
            << " " << Num(axes.X(cap)) << "," << Num(axes.Y(cap)) << " " << Num(axes.X(maxWorkers))
            << "," << Num(axes.Y(cap)) << "\"/>\n";
    }

    std::vector<ChartPoint> sorted = points;
    std::sort(sorted.begin(), sorted.end(),
              [](const ChartPoint& a, const ChartPoint& b) { return a.workers < b.workers; });
    // The machine's limit, a little to the left of each worker count so its
    // bar and Brennik's stand apart.
    const double shift = 0.08;
    svg << "<polyline fill=\"none\" stroke=\"#2a9d4a\" stroke-width=\"2\" points=\"";
    for (const ChartPoint& p : sorted) {
        const double limit = p.workers == 1 ? 1 : p.limit.median;
        if (limit > 0) {
            svg << Num(axes.X(p.workers - (p.workers == 1 ? 0 : shift))) << ","
                << Num(axes.Y(limit)) << " ";
        }
    }
    svg << "\"/>\n";
    for (const ChartPoint& p : sorted) {
        if (p.workers == 1 || p.limit.median <= 0) {
            continue;
        }
        const double x = p.workers - shift;
        RangeBar(svg, axes, x, p.limit, "#2a9d4a");
        svg << "<rect x=\"" << Num(axes.X(x) - 4.5) << "\" y=\""
            << Num(axes.Y(p.limit.median) - 4.5)
            << "\" width=\"9\" height=\"9\" fill=\"#2a9d4a\"/>\n";
        char label[32];
        std::snprintf(label, sizeof label, "%.2f", p.limit.median);
        Text(svg, axes.X(x) - 10, axes.Y(p.limit.median) - 8, label,
             "fill=\"#2a9d4a\" text-anchor=\"end\" " LabelHalo);
    }

    svg << "<polyline fill=\"none\" stroke=\"#1f5fbf\" stroke-width=\"2.5\" points=\"";
    for (const ChartPoint& p : sorted) {
        svg << Num(axes.X(p.workers)) << "," << Num(axes.Y(p.speedup.median)) << " ";
    }
    svg << "\"/>\n";
    for (const ChartPoint& p : sorted) {
        if (p.workers > 1) {
            RangeBar(svg, axes, p.workers, p.speedup, "#1f5fbf");
        }
        svg << "<circle cx=\"" << Num(axes.X(p.workers)) << "\" cy=\""
            << Num(axes.Y(p.speedup.median)) << "\" r=\"5\" fill=\"#1f5fbf\"/>\n";
        char label[32];
        std::snprintf(label, sizeof label, "%.2f", p.speedup.median);
        Text(svg, axes.X(p.workers) + 10, axes.Y(p.speedup.median) + 18, label,
             "fill=\"#1f5fbf\" " LabelHalo);
    }
    Legend(svg, cores, cores >= maxWorkers);
    svg << "</svg>\n";

    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        return false;
    }
    const std::string s = svg.str();
    const bool written = std::fwrite(s.data(), 1, s.size(), f) == s.size();
    return std::fclose(f) == 0 && written;
}

}  // namespace demo
