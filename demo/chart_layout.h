// Where everything of the speedup chart goes, laid out so that nothing can
// overlap whatever the figures: the lines, bars and markers stay inside the
// plot; every text stands outside it, in a row or a column of its own (the
// title, the figures under the x axis, the legend under the chart), each as
// wide as its letters can be in the chart's monospace font; a row's texts
// stand a slot apart, and the slot, the margins and the picture grow with the
// widest text they hold. The only marks that can meet are the measured ones,
// whose figures a run gives (speedup equal to the machine's limit, say).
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

struct ChartPoint {
    int workers;         // 1 for the body alone
    ChartRange speedup;  // over the body alone
    ChartRange limit;    // N body copies on N plain threads; median 0: none
};

struct ChartText {
    std::string title;
    std::string subtitle;  // clip, workload, machine
};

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
enum class Mark { Brennik, Limit, Ideal, Cores };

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
    // Where the machine's limit stands beside Brennik's figure, so that their
    // bars stand apart.
    double LimitX(int workers) const;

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
    std::vector<ChartLabel> labels_;
    std::vector<LegendEntry> legend_;
};

}  // namespace demo
