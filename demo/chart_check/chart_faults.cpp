/*
 * Checks a chart, already read into labels and marks, by geometry and by the kinds of its marks.
 * FaultsOf runs four independent checks over the same chart: labels, lines, x axis and legend.
 * Each appends readable lines to one shared list and does not stop the others, so a single mistake
 * can show up in several lines. FaultsOfSvg puts the reading of the SVG text in front of this.
 */
#include "demo/chart_check/chart_faults.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

namespace chart_check {
namespace {

// Closer than this, two lines or a line and a label are read as touching.
constexpr double TouchPx = 1.5;
// Two lines at a smaller angle, closer than TouchPx over this length, are
// seen as one.
constexpr double SameDirectionDegrees = 2;
constexpr double SharedLengthPx = 3;

std::string Where(const Box& b) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.0f,%.0f)-(%.0f,%.0f)", b.left, b.top, b.right, b.bottom);
    return text;
}

std::string Where(const Segment& s) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.0f,%.0f)-(%.0f,%.0f)", s.a.x, s.a.y, s.b.x, s.b.y);
    return text;
}

// Strict comparisons: boxes that share just an edge, one ending at x = 10 and the other starting
// there, do not overlap.
bool Overlap(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

Box Grown(const Box& b, double by) {
    return {b.left - by, b.top - by, b.right + by, b.bottom + by};
}

// Liang-Barsky: whether any part of the segment lies inside the box.
bool Crosses(const Segment& s, const Box& b) {
    // Points on the segment are a + t * (b - a), with t from 0 to 1; each box edge narrows the
    // range from..to. For (0,5)-(10,5) and a box with x 2..4 and y 0..10, the left edge gives from
    // = 0.2 and the right edge to = 0.4, so the segment crosses.
    const double dx = s.b.x - s.a.x;
    const double dy = s.b.y - s.a.y;
    double from = 0;
    double to = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {s.a.x - b.left, b.right - s.a.x, s.a.y - b.top, b.bottom - s.a.y};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this edge: the segment is either wholly outside it, or the edge sets no
        // limit. This also keeps the division below from a zero divisor.
        if (p[i] == 0) {
            if (q[i] < 0) {
                return false;
            }
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) {
            from = std::max(from, t);
        } else {
            to = std::min(to, t);
        }
    }
    return from <= to;
}

double Length(const Segment& s) {
    return std::hypot(s.b.x - s.a.x, s.b.y - s.a.y);
}

// Whether the two segments run along each other, closer than TouchPx, over
// SharedLengthPx or more.
bool LieOnEachOther(const Segment& s, const Segment& t) {
    const double ls = Length(s);
    const double lt = Length(t);
    // Too short to share the required length; this also rules out dividing by a zero length below.
    if (ls < SharedLengthPx || lt < SharedLengthPx) {
        return false;
    }
    const double ux = (s.b.x - s.a.x) / ls;
    const double uy = (s.b.y - s.a.y) / ls;
    const double vx = (t.b.x - t.a.x) / lt;
    const double vy = (t.b.y - t.a.y) / lt;
    // The cross product of two unit vectors is the sine of their angle, about 0.035 at 2 degrees.
    // The absolute value makes lines drawn in opposite directions count as parallel too.
    if (std::fabs(ux * vy - uy * vx) > std::sin(SameDirectionDegrees * 3.14159265358979 / 180)) {
        return false;
    }
    // t's ends as distances along s and across it.
    auto along = [&](Point p) { return (p.x - s.a.x) * ux + (p.y - s.a.y) * uy; };
    auto across = [&](Point p) { return std::fabs((p.x - s.a.x) * uy - (p.y - s.a.y) * ux); };
    double t0 = along(t.a);
    double t1 = along(t.b);
    double d0 = across(t.a);
    double d1 = across(t.b);
    // Orders t's ends along s; each distance must move with its end, or the interpolation below
    // would slope the wrong way.
    if (t0 > t1) {
        std::swap(t0, t1);
        std::swap(d0, d1);
    }
    // The stretch of s that t runs beside. With s 100 long and t from 90 to 130 it is 90..100,
    // long enough; from 98 to 130 it is 2 and does not count.
    const double from = std::max(0.0, t0);
    const double to = std::min(ls, t1);
    if (to - from < SharedLengthPx) {
        return false;
    }
    // Across-distance of t at the shared part's ends, linear along t.
    auto acrossAt = [&](double a) { return t1 == t0 ? d0 : d0 + (d1 - d0) * (a - t0) / (t1 - t0); };
    // The interpolated distance is largest at one of the two ends, so testing both covers the
    // stretch between.
    return acrossAt(from) < TouchPx && acrossAt(to) < TouchPx;
}

bool InLegend(const Placed& p) {
    return p.legendEntry >= 0 || p.In("legend");
}

void CheckLabels(const Chart& chart, std::vector<std::string>& faults) {
    const Box picture{0, 0, chart.width, chart.height};
    for (size_t i = 0; i < chart.labels.size(); ++i) {
        const Label& l = chart.labels[i];
        // A label flush with the edge still counts as inside.
        if (l.box.left < picture.left || l.box.top < picture.top || l.box.right > picture.right ||
            l.box.bottom > picture.bottom) {
            faults.push_back("label \"" + l.text + "\" " + Where(l.box) + " is cut off at the " +
                             "picture's edge");
        }
        // Starting after i reports each pair once and keeps a label from being compared with
        // itself.
        for (size_t j = i + 1; j < chart.labels.size(); ++j) {
            if (Overlap(l.box, chart.labels[j].box)) {
                faults.push_back("label \"" + l.text + "\" " + Where(l.box) + " overlaps label \"" +
                                 chart.labels[j].text + "\" " + Where(chart.labels[j].box));
            }
        }
        for (const Mark& m : chart.marks) {
            if (m.background) {
                continue;
            }
            // Segments have no thickness, so the label's box grows by half the stroke instead: a
            // stroke of 2 reaches 1 pixel to each side of its line.
            const Box near = Grown(l.box, m.strokeWidth / 2);
            bool hit = false;
            // The mark's box is used just when it has no segments; the box around a slanted line
            // would cover much empty space and report labels that are clear of it.
            if (m.segments.empty()) {
                hit = Overlap(near, m.box);
            }
            for (const Segment& s : m.segments) {
                hit = hit || Crosses(s, near);
            }
            if (hit) {
                faults.push_back("label \"" + l.text + "\" " + Where(l.box) + " lies on a " +
                                 m.Kind());
            }
        }
    }
}

void CheckLines(const Chart& chart, const FaultOptions& options, std::vector<std::string>& faults) {
    // Pointers into chart.marks, valid while the chart is unchanged. Segments are compared between
    // different marks, not within one.
    std::vector<const Mark*> lines;
    for (const Mark& m : chart.marks) {
        if (!m.segments.empty() && !m.In("grid") && !InLegend(m)) {
            lines.push_back(&m);
        }
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        for (size_t j = i + 1; j < lines.size(); ++j) {
            if (options.measuredMayMeetLines &&
                (lines[i]->In("measured") || lines[j]->In("measured"))) {
                continue;
            }
            for (const Segment& s : lines[i]->segments) {
                for (const Segment& t : lines[j]->segments) {
                    // Tried both ways because distances are measured from the first segment, so
                    // the two orders can differ slightly near the limits.
                    if (LieOnEachOther(s, t) || LieOnEachOther(t, s)) {
                        faults.push_back("the " + lines[i]->Kind() + " " + Where(s) +
                                         " lies on the " + lines[j]->Kind() + " " + Where(t));
                    }
                }
            }
        }
    }
}

void CheckXAxis(const Chart& chart, std::vector<std::string>& faults) {
    const Segment* axis = nullptr;
    for (const Mark& m : chart.marks) {
        for (const Segment& s : m.segments) {
            // Exactly horizontal and not a single point. If several lines qualify, the last one in
            // the chart's order is taken.
            if (m.In("axes") && s.a.y == s.b.y && s.a.x != s.b.x) {
                axis = &s;
            }
        }
    }
    if (axis == nullptr) {
        faults.push_back("no x axis: no horizontal line in a group of class \"axes\"");
        return;
    }
    const double left = std::min(axis->a.x, axis->b.x);
    const double right = std::max(axis->a.x, axis->b.x);
    std::vector<const Label*> ticks;
    for (const Label& l : chart.labels) {
        const double centre = (l.box.left + l.box.right) / 2;
        // A tick is a label of digits alone, below the axis, with its centre over the axis give or
        // take 1 pixel. "1.5" or a word is passed over, and so is a number beside the axis's ends.
        if (!InLegend(l) && !l.text.empty() &&
            l.text.find_first_not_of("0123456789") == std::string::npos && l.box.top > axis->a.y &&
            centre >= left - 1 && centre <= right + 1) {
            ticks.push_back(&l);
        }
    }
    // Labels may come in any order; the count has to hold from left to right.
    std::sort(ticks.begin(), ticks.end(),
              [](const Label* a, const Label* b) { return a->box.left < b->box.left; });
    std::string read;
    // Fewer than two ticks cannot show a count, so none or one is a fault even if it reads 1.
    bool counting = ticks.size() >= 2;
    for (size_t i = 0; i < ticks.size(); ++i) {
        read += (i == 0 ? "" : " ") + ticks[i]->text;
        // The tick at index i must read i + 1: with 1, 2, 4 the third fails, as 3 is expected. A
        // leading 0 breaks the count as well, so it gives two faults.
        counting = counting && ticks[i]->text == std::to_string(i + 1);
        if (ticks[i]->text == "0") {
            faults.push_back("the x axis has a tick at 0 " + Where(ticks[i]->box));
        }
    }
    if (!counting) {
        faults.push_back("the x axis's ticks read \"" + read + "\", not 1, 2, ... n");
    }
}

// Compares two sets of kinds, those drawn in the chart and those sampled in the legend, and
// reports what is missing on either side. As sets, they name a kind once however many marks share
// it.
void CheckLegend(const Chart& chart, std::vector<std::string>& faults) {
    std::set<std::string> drawn;
    for (const Mark& m : chart.marks) {
        if (!m.background && !m.In("grid") && !m.In("axes") && !InLegend(m)) {
            drawn.insert(m.Kind());
        }
    }
    std::map<int, std::set<std::string>> samples;
    std::map<int, std::string> texts;
    for (const Mark& m : chart.marks) {
        if (m.legendEntry >= 0) {
            samples[m.legendEntry].insert(m.Kind());
        }
    }
    for (const Label& l : chart.labels) {
        if (l.legendEntry >= 0) {
            // An entry may have several labels; their texts are joined with spaces so that "range"
            // can stand in any of them.
            texts[l.legendEntry] += l.text + " ";
        }
    }
    std::set<std::string> explained;
    for (int e = 0; e < chart.legendEntries; ++e) {
        // Looking up an entry without labels creates an empty text, which is what this tests.
        if (texts[e].empty()) {
            faults.push_back("legend entry " + std::to_string(e + 1) + " has no text");
        }
        for (const std::string& kind : samples[e]) {
            explained.insert(kind);
            // rfind at position 0 asks whether the kind starts with "bar". "bar: its range,
            // lowest..highest" passes, "bar: lowest..highest" does not.
            if (kind.rfind("bar", 0) == 0 && texts[e].find("range") == std::string::npos) {
                faults.push_back("the legend's " + kind + " is not said to be a range: \"" +
                                 texts[e] + "\"");
            }
        }
    }
    for (const std::string& kind : drawn) {
        if (explained.count(kind) == 0) {
            faults.push_back("the legend has no entry for the " + kind + " the chart draws");
        }
    }
    for (const std::string& kind : explained) {
        if (drawn.count(kind) == 0) {
            faults.push_back("the legend explains a " + kind + " the chart does not draw");
        }
    }
}

}  // namespace

std::vector<std::string> FaultsOf(const Chart& chart, const FaultOptions& options) {
    std::vector<std::string> faults;
    CheckLabels(chart, faults);
    CheckLines(chart, options, faults);
    CheckXAxis(chart, faults);
    CheckLegend(chart, faults);
    return faults;
}

// When reading fails, the error is the sole fault returned: checking the chart as well would add
// faults that merely follow from it.
std::vector<std::string> FaultsOfSvg(const std::string& svg, const FaultOptions& options) {
    std::string error;
    const Chart chart = ReadChart(svg, error);
    if (!error.empty()) {
        return {"the SVG cannot be read: " + error};
    }
    return FaultsOf(chart, options);
}

}  // namespace chart_check
