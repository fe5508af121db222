#include "demo/chart_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace demo {
namespace {

constexpr double FontSize = 13;
constexpr double TitleSize = 18;
constexpr double AxisTitleSize = 15;
// How far above and below its baseline a text's letters can reach.
constexpr double Ascent = 0.9;
constexpr double Descent = 0.3;
// The space left between two texts of a row, between a text and the plot, and
// around the whole picture.
constexpr double TextGap = 10;
constexpr double Margin = 16;
// A worker count's slot on the x axis: at least this, or wider when a figure
// or tick under it needs more.
constexpr double LeastSlot = 68;
constexpr double LeastPlotHeight = 340;
// The y axis's ticks stand at least this far apart: more than a text's height.
constexpr double LeastTickGap = 24;
// The columns of a worker count's marks, right to left from the count's x:
// Brennik's, the machine's limit, and the two with the host busy, this far
// apart, so that no two series' marks meet.
constexpr double ColumnGap = 12;
static_assert(ColumnGap >= 2 * MarkReach + 2, "a column's marks reach into the next");
constexpr double LimitShift = ColumnGap;
constexpr double BusyShift = 2 * ColumnGap;
constexpr double BusyLimitShift = 3 * ColumnGap;
// Where a legend entry's text begins, right of its sample.
constexpr double LegendTextX = 48;

double TextWidth(const std::string& text, double size) {
    size_t characters = 0;
    for (const char c : text) {
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return static_cast<double>(characters) * CharacterWidth * size;
}

// The baseline of a row under another, with a text's height between them.
double RowUnder(double baseline, double size, double nextSize, double gap) {
    return baseline + Descent * size + gap + Ascent * nextSize;
}

std::string Figure(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

// A row of figures under the x axis: one series' medians, headed by its name
// in its colour.
struct FigureRow {
    const char* heading;
    Mark mark;
    ChartRange ChartPoint::*range;
};
constexpr FigureRow IdleRows[] = {
    {"speedup", Mark::Brennik, &ChartPoint::speedup},
    {"limit", Mark::Limit, &ChartPoint::limit},
};
constexpr FigureRow BusyRows[] = {
    {"speedup, host busy", Mark::BusyBrennik, &ChartPoint::busySpeedup},
    {"limit, host busy", Mark::BusyLimit, &ChartPoint::busyLimit},
};

std::string LegendText(Mark mark, int cores, bool busy) {
    const std::string n = std::to_string(cores);
    switch (mark) {
        case Mark::Brennik:
            return busy ? "Brennik, host idle between calls: median speedup of the rounds; bar: "
                          "its range"
                        : "Brennik: median speedup of the rounds; bar: its range, lowest..highest";
        case Mark::Limit:
            return busy ? "machine's limit (N copies on N plain threads), host idle: median; bar: "
                          "its range"
                        : "machine's limit (N copies on N plain threads): median; bar: its range";
        case Mark::BusyBrennik:
            return "Brennik, host busy for half of B / N after each call: median speedup; bar: "
                   "its range";
        case Mark::BusyLimit:
            return "machine's limit, a thread of the host's doing the same waits: median; bar: "
                   "its range";
        case Mark::Ideal:
            return "ideal: speedup = WorkerCount";
        case Mark::Cores:
            return "the most " + n + " processors can give: flat at " + n + " from WorkerCount " +
                   n + " on";
    }
    return "";
}

}  // namespace

const char* MarkColour(Mark mark) {
    switch (mark) {
        case Mark::Brennik:
            return "#1f5fbf";
        case Mark::Limit:
            return "#2a9d4a";
        case Mark::BusyBrennik:
            return "#8e3fb0";
        case Mark::BusyLimit:
            return "#16858c";
        case Mark::Ideal:
            return "#888";
        case Mark::Cores:
            return "#e08000";
    }
    return "#000";
}

ChartBox ChartLabel::Box() const {
    const double length = TextWidth(text, size);
    const double before = anchor == Anchor::Start    ? 0
                          : anchor == Anchor::Middle ? length / 2
                                                     : length;
    if (upward) {
        // Turned a quarter left: the text runs up the picture, its letters
        // reach left of the baseline.
        return {at.x - Ascent * size, at.y - (length - before), at.x + Descent * size,
                at.y + before};
    }
    return {at.x - before, at.y - Ascent * size, at.x - before + length, at.y + Descent * size};
}

ChartLayout::ChartLayout(const std::vector<ChartPoint>& points, int cores, const ChartText& text)
    : cores_(std::max(cores, 1)) {
    double maxSpeedup = 1;
    bool limits = false;
    for (const ChartPoint& p : points) {
        maxWorkers_ = std::max(maxWorkers_, p.workers);
        maxSpeedup =
            std::max({maxSpeedup, p.speedup.max, p.limit.max, p.busySpeedup.max, p.busyLimit.max});
        limits = limits || (p.workers > 1 && p.limit.median > 0);
        busy_ = busy_ || (p.workers > 1 && p.busySpeedup.median > 0);
    }
    maxSpeedup = std::max(maxSpeedup, static_cast<double>(maxWorkers_));
    // A run too short to time can give an infinite figure; the axis then ends
    // at the largest WorkerCount.
    if (!std::isfinite(maxSpeedup)) {
        maxSpeedup = maxWorkers_;
    }

    // The texts of each row and column, to size the slots and margins by.
    const std::string yTitle = "speedup over the body alone";
    const std::string xTitle = "WorkerCount (1 = the body alone)";
    std::vector<FigureRow> rows(std::begin(IdleRows), std::end(IdleRows));
    if (busy_) {
        rows.insert(rows.end(), std::begin(BusyRows), std::end(BusyRows));
    }
    double plotHeight = std::max(LeastPlotHeight, TextWidth(yTitle, AxisTitleSize) + 2 * TextGap);
    // 1, 2, 5, 10, 20, 50, ...: the first step whose ticks stand apart.
    for (double scale = 1, found = 0; found == 0; scale *= 10) {
        for (const double s : {1.0, 2.0, 5.0}) {
            stepY_ = s * scale;
            maxY_ = std::ceil(maxSpeedup / stepY_) * stepY_;
            if (plotHeight * stepY_ / maxY_ >= LeastTickGap) {
                found = 1;
                break;
            }
        }
    }
    double widestUnder = TextWidth(std::to_string(maxWorkers_), FontSize);
    double widestLeft = 0;
    for (const FigureRow& row : rows) {
        widestLeft = std::max(widestLeft, TextWidth(row.heading, FontSize));
        for (const ChartPoint& p : points) {
            widestUnder = std::max(widestUnder, TextWidth(Figure((p.*row.range).median), FontSize));
        }
    }
    // Wide enough for the figures under it and for every column of marks,
    // with a gap to the next slot's.
    const double columns = (busy_ ? BusyLimitShift : LimitShift) + 2 * MarkReach;
    slot_ = std::max({LeastSlot, widestUnder + TextGap, columns + TextGap});
    char tick[32];
    std::snprintf(tick, sizeof tick, "%.0f", maxY_);
    widestLeft = std::max(widestLeft, TextWidth(tick, FontSize));

    // Down the picture: title, subtitle, plot, ticks, the rows of figures,
    // the x axis's title, the legend. Across: the y axis's title, its ticks
    // and the rows' headings, the plot.
    const double titleY = Margin + Ascent * TitleSize;
    const double subtitleY = RowUnder(titleY, TitleSize, FontSize, TextGap / 2);
    const double yTitleX = Margin + Ascent * AxisTitleSize;
    const double tickRight = yTitleX + Descent * AxisTitleSize + TextGap + widestLeft;
    plot_.left = tickRight + TextGap;
    plot_.right = plot_.left + slot_ * maxWorkers_;
    // The top tick's text reaches above the plot by less than a row's gap.
    plot_.top = RowUnder(subtitleY, FontSize, FontSize, 2 * TextGap);
    plot_.bottom = plot_.top + plotHeight;
    const double tickY = RowUnder(plot_.bottom, 0, FontSize, TextGap);

    auto add = [this](const std::string& text, SvgPoint at, Anchor anchor, double size,
                      const std::string& fill) -> ChartLabel& {
        ChartLabel label;
        label.text = text;
        label.at = at;
        label.anchor = anchor;
        label.size = size;
        label.fill = fill;
        labels_.push_back(label);
        return labels_.back();
    };
    // The title and subtitle are centred once the width is known (at x 0 until then).
    add(text.title, {0, titleY}, Anchor::Middle, TitleSize, "").bold = true;
    add(text.subtitle, {0, subtitleY}, Anchor::Middle, FontSize, "#555");
    for (double s = 0; s <= maxY_; s += stepY_) {
        std::snprintf(tick, sizeof tick, "%.0f", s);
        // Centred on its grid line: the baseline a third of the font under it.
        add(tick, {tickRight, Y(s) + FontSize / 3}, Anchor::End, FontSize, "");
    }
    // No tick at 0: there is no build, nor the body alone, with no workers.
    for (int w = 1; w <= maxWorkers_; ++w) {
        add(std::to_string(w), {X(w), tickY}, Anchor::Middle, FontSize, "");
    }
    double rowY = RowUnder(tickY, FontSize, FontSize, TextGap);
    for (size_t r = 0; r < rows.size(); ++r) {
        if (r > 0) {
            rowY = RowUnder(rowY, FontSize, FontSize, TextGap / 2);
        }
        const FigureRow& row = rows[r];
        const std::string colour = MarkColour(row.mark);
        add(row.heading, {tickRight, rowY}, Anchor::End, FontSize, colour);
        for (const ChartPoint& p : points) {
            const ChartRange& range = p.*row.range;
            // Brennik's row starts with the body alone's 1.00; the others
            // have a figure only where the run measured one.
            if (row.mark == Mark::Brennik || (p.workers > 1 && range.median > 0)) {
                add(Figure(range.median), {X(p.workers), rowY}, Anchor::Middle, FontSize, colour);
            }
        }
    }
    const double xTitleY = RowUnder(rowY, FontSize, AxisTitleSize, TextGap);
    add(xTitle, {(plot_.left + plot_.right) / 2, xTitleY}, Anchor::Middle, AxisTitleSize, "");
    add(yTitle, {yTitleX, (plot_.top + plot_.bottom) / 2}, Anchor::Middle, AxisTitleSize, "")
        .upward = true;

    std::vector<Mark> marks = {Mark::Brennik};
    if (limits) {
        marks.push_back(Mark::Limit);
    }
    if (busy_) {
        marks.push_back(Mark::BusyBrennik);
        marks.push_back(Mark::BusyLimit);
    }
    marks.push_back(Mark::Ideal);
    if (cores_ < maxWorkers_) {
        marks.push_back(Mark::Cores);
    }
    double y = RowUnder(xTitleY, AxisTitleSize, FontSize, 2 * TextGap);
    for (const Mark m : marks) {
        legend_.push_back({m, y});
        add(LegendText(m, cores_, busy_), {LegendX() + LegendTextX, y}, Anchor::Start, FontSize,
            "");
        y = RowUnder(y, FontSize, FontSize, TextGap);
    }
    // Lines of the legend without a sample.
    std::vector<std::string> notes;
    if (busy_) {
        notes.push_back("B: the body alone's time per frame; N: WorkerCount");
        notes.push_back("with the host busy, a speedup is over the body alone with the same waits");
    }
    if (cores_ >= maxWorkers_) {
        // No line for them: they limit no build.
        notes.push_back(std::to_string(cores_) +
                        " processors for this process: as many as the largest WorkerCount or "
                        "more, so they limit no build");
    }
    for (const std::string& note : notes) {
        add(note, {LegendX(), y}, Anchor::Start, FontSize, "");
        y = RowUnder(y, FontSize, FontSize, TextGap);
    }

    // As wide as its widest text, the title centred in it.
    width_ = plot_.right + slot_ / 2;
    for (const ChartLabel& l : labels_) {
        width_ = std::max(width_, l.Box().right);
        if (l.at.x == 0) {
            width_ = std::max(width_, TextWidth(l.text, l.size) + Margin);
        }
    }
    width_ = std::ceil(width_ + Margin);
    for (ChartLabel& l : labels_) {
        if (l.at.x == 0) {
            l.at.x = width_ / 2;
        }
    }
    height_ = std::ceil(y - Ascent * FontSize - TextGap + Margin);
}

double ChartLayout::X(double workers) const {
    return plot_.left + slot_ * workers;
}

double ChartLayout::Y(double speedup) const {
    return plot_.bottom - (plot_.bottom - plot_.top) * speedup / maxY_;
}

double ChartLayout::MarkX(Mark mark, int workers) const {
    const double shift = mark == Mark::Limit         ? LimitShift
                         : mark == Mark::BusyBrennik ? BusyShift
                         : mark == Mark::BusyLimit   ? BusyLimitShift
                                                     : 0;
    return workers == 1 ? X(1) : X(workers) - shift;
}

}  // namespace demo
