// Where everything of the speedup chart goes, laid out so that nothing can
// overlap whatever the figures: the lines, bars and markers stay inside the
// plot; every text stands outside it, in a row or a column of its own (the
// title, the figures under the x axis, the legend under the chart), each as
// wide as its letters can be in the chart's monospace font; a row's texts
// stand a slot apart, and the slot, the margins and the picture grow with the
// widest text they hold. Each measured series (Brennik and the machine's
// limit, with the host idle and with it busy) has its bars and markers in a
// column of its own at each worker count, the slot wide enough for them all;
// the only marks that can meet are the lines joining a series' markers, where
// the figures a run gives make them cross another series' marks.
#pragma once

#include <string>
#include <vector>

#include "demo/svg_writer.h"

namespace demo {

struct ChartRange {
    double median = 0;
    double min = 0;
    double max = 0;
};

// The figures of one worker count: with the host idle between calls, and
// with the host busy for half of B / N after each call (the plain threads'
// limit then overlaps the same waits on a thread of the host's).
struct ChartPoint {
    int workers;             // 1 for the body alone
    ChartRange speedup;      // over the body alone
    ChartRange limit;        // N body copies on N plain threads; median 0: none
    ChartRange busySpeedup;  // over the body alone with the same waits; median 0: none
    ChartRange busyLimit;    // median 0: none
};

struct ChartText {
    std::string title;
    std::string subtitle;  // clip, workload, machine
};

// How far a measured mark (a median's dot or square, a bar's cap) reaches
// left and right of its x.
constexpr double MarkReach = 4.5;

// Every text of the chart: the font is monospace, so no letter goes beyond
// this many font sizes (DejaVu Sans Mono, Consolas, Courier: 0.55 to 0.61).
constexpr double CharacterWidth = 0.62;
constexpr const char* ChartFont = "DejaVu Sans Mono, Consolas, Menlo, monospace";

struct ChartBox {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

enum class Anchor { Start, Middle, End };

struct ChartLabel {
    std::string text;
    SvgPoint at;  // of its baseline's anchor
    Anchor anchor = Anchor::Middle;
    double size = 13;
    bool bold = false;
    bool upward = false;  // turned a quarter left, reading upwards
    std::string fill;     // empty: black

    // The most its letters can cover.
    ChartBox Box() const;
};

// The kinds of mark the chart draws, each explained by a legend entry.
enum class Mark { Brennik, Limit, BusyBrennik, BusyLimit, Ideal, Cores };

// Each mark's colour, the same in the plot, in its figures' row and in the
// legend.
const char* MarkColour(Mark mark);

struct LegendEntry {
    Mark mark;
    double y;  // of its text's baseline; its sample stands left of the text
};

class ChartLayout {
  public:
    // points sorted by worker count; cores: the processors the run could use.
    ChartLayout(const std::vector<ChartPoint>& points, int cores, const ChartText& text);

    double Width() const { return width_; }
    double Height() const { return height_; }
    ChartBox Plot() const { return plot_; }
    int MaxWorkers() const { return maxWorkers_; }
    double MaxSpeedup() const { return maxY_; }
    double SpeedupStep() const { return stepY_; }
    int Cores() const { return cores_; }
    double X(double workers) const;
    double Y(double speedup) const;
    SvgPoint At(double workers, double speedup) const { return {X(workers), Y(speedup)}; }
    // Whether the chart shows the figures with the host busy.
    bool Busy() const { return busy_; }
    // Where a measured series' marks (Brennik, Limit, BusyBrennik, BusyLimit)
    // stand: Brennik's with the host idle at the worker count, the others to
    // its left, each in a column of its own (the machine's limit, then
    // Brennik's and the limit's with the host busy), so that no two series'
    // bars meet; the body alone's point, shared by every series, stands at 1.
    double MarkX(Mark mark, int workers) const;

    const std::vector<ChartLabel>& Labels() const { return labels_; }
    const std::vector<LegendEntry>& Legend() const { return legend_; }
    // A legend sample's left end.
    double LegendX() const { return plot_.left; }

  private:
    double width_ = 0;
    double height_ = 0;
    ChartBox plot_;
    int maxWorkers_ = 1;
    double maxY_ = 1;
    double stepY_ = 1;
    double slot_ = 0;
    int cores_ = 1;
    bool busy_ = false;
    std::vector<ChartLabel> labels_;
    std::vector<LegendEntry> legend_;
};

}  // namespace demo
