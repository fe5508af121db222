/*
 * Reads an SVG text in one forward pass and turns its drawing tags into marks and labels with
 * coordinates. ReadChart moves an index from tag to tag, has ReadAttributes fill a map for the tag
 * it stands on, and passes the values to the helpers for text boxes, polylines and paths. Two
 * stacks that grow and shrink together, group classes and legend entries, tell where a mark or
 * label sits. The <svg> tag has to come before the shapes, because its size and font size are used
 * while they are read.
 */
#include "demo/chart_check/svg_marks.h"

#include <cmath>
#include <cstdlib>
#include <map>

namespace chart_check {
namespace {

using Attributes = std::map<std::string, std::string>;

// Average advance of a letter in a sans-serif font, as a share of the font
// size, taken on the wide side so that a box never comes out too small.
constexpr double LetterWidth = 0.6;
// Bold letters get a wider share: ten letters at size 10 measure 66 instead of 60.
constexpr double BoldLetterWidth = 0.66;
// The shares of the font size that a text box reaches above and below its baseline.
constexpr double Ascent = 0.8;
constexpr double Descent = 0.25;

bool IsSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// Turns the four named entities amp, lt, gt and quot back into characters. Anything else that
// starts with an ampersand, numeric references included, is copied through unchanged, and so is an
// ampersand with no semicolon after it.
std::string Unescaped(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&') {
            const size_t end = s.find(';', i);
            const std::string name = end == std::string::npos ? "" : s.substr(i + 1, end - i - 1);
            const char* plain = name == "amp"    ? "&"
                                : name == "lt"   ? "<"
                                : name == "gt"   ? ">"
                                : name == "quot" ? "\""
                                                 : "";
            if (*plain != '\0') {
                out += plain;
                // Stops on the semicolon, and the loop's ++i then steps past it. In "a&lt;b" the
                // name is "lt", i becomes 4 and reading goes on at the b.
                i = end;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// Letters, not bytes: UTF-8 continuation bytes do not count.
size_t Letters(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) {
        // A two-byte letter such as 0xC3 0xA9 adds 1 for its first byte and 0 for its second.
        n += (c & 0xC0) != 0x80 ? 1 : 0;
    }
    return n;
}

// Collects the numbers of a string whatever separates them: where strtod finds none, one character
// is skipped and it tries again. "-90 12,30)" gives -90, 12 and 30.
std::vector<double> Numbers(const std::string& s) {
    std::vector<double> out;
    const char* p = s.c_str();
    while (*p != '\0') {
        char* end = nullptr;
        const double v = std::strtod(p, &end);
        if (end == p) {
            ++p;
        } else {
            out.push_back(v);
            p = end;
        }
    }
    return out;
}

// The fallback applies only when the attribute is absent. One that is present but does not start
// with a number gives 0, and a unit after the number is ignored, so "12px" gives 12.
double Number(const Attributes& a, const char* name, double otherwise = 0) {
    const auto it = a.find(name);
    return it == a.end() ? otherwise : std::strtod(it->second.c_str(), nullptr);
}

std::string Text(const Attributes& a, const char* name) {
    const auto it = a.find(name);
    return it == a.end() ? "" : it->second;
}

// Reads name="value" pairs from s at i up to the end of the tag; false when
// the tag does not end.
bool ReadAttributes(const std::string& s, size_t& i, Attributes& out, bool& selfClosing) {
    // On entry i stands just behind the tag's name; on success it is left just behind the closing
    // bracket, where a text's content begins.
    selfClosing = false;
    while (i < s.size()) {
        while (i < s.size() && IsSpace(s[i])) {
            ++i;
        }
        if (s.compare(i, 2, "/>") == 0) {
            selfClosing = true;
            i += 2;
            return true;
        }
        if (i < s.size() && s[i] == '>') {
            ++i;
            return true;
        }
        // A pair has to be written with its equals sign directly before a double quote. The
        // closing quote is searched for next, so a '>' inside a value does not end the tag.
        const size_t eq = s.find('=', i);
        if (eq == std::string::npos || eq + 1 >= s.size() || s[eq + 1] != '"') {
            return false;
        }
        const size_t close = s.find('"', eq + 2);
        if (close == std::string::npos) {
            return false;
        }
        // For x="12" read from index 0, eq is 1 and close is 5, so the value is the 2 characters
        // from index 3. A repeated name keeps its last value.
        out[s.substr(i, eq - i)] = Unescaped(s.substr(eq + 2, close - eq - 2));
        i = close + 1;
    }
    return false;
}

// SVG's y axis points down, so positive degrees turn clockwise on the screen. Turning (10, 0) by
// -90 about the origin gives (0, -10), which is above it.
Point Rotated(Point p, double degrees, Point centre) {
    const double r = degrees * 3.14159265358979323846 / 180;
    const double dx = p.x - centre.x;
    const double dy = p.y - centre.y;
    return {centre.x + dx * std::cos(r) - dy * std::sin(r),
            centre.y + dx * std::sin(r) + dy * std::cos(r)};
}

// Estimates the box from the letter count, since no font is measured. Three plain letters at size
// 10 are 18 wide; anchored in the middle at x 100, y 50, they cover 91 to 109 across and 42 to
// 52.5 down.
Box TextBox(const Attributes& a, const std::string& text, double rootFontSize) {
    const double size = Number(a, "font-size", rootFontSize);
    const double width = static_cast<double>(Letters(text)) * size *
                         (Text(a, "font-weight") == "bold" ? BoldLetterWidth : LetterWidth);
    const double x = Number(a, "x");
    const double y = Number(a, "y");
    const std::string anchor = Text(a, "text-anchor");
    const double left = anchor == "middle" ? x - width / 2 : anchor == "end" ? x - width : x;
    Box box{left, y - Ascent * size, left + width, y + Descent * size};
    const std::string transform = Text(a, "transform");
    // Handles a transform only when it starts with a rotation. The turn is about the given centre,
    // or about the origin when fewer than three numbers are there.
    if (transform.rfind("rotate(", 0) == 0) {
        const std::vector<double> r = Numbers(transform.substr(7));
        const Point centre = r.size() >= 3 ? Point{r[1], r[2]} : Point{0, 0};
        const double degrees = r.empty() ? 0 : r[0];
        // Starts inside out, so that the first corner replaces all four sides. The result is the
        // upright box around the turned one, which is larger than the text itself at slanted
        // angles.
        Box turned{1e300, 1e300, -1e300, -1e300};
        for (const Point corner : {Point{box.left, box.top}, Point{box.right, box.top},
                                   Point{box.left, box.bottom}, Point{box.right, box.bottom}}) {
            const Point p = Rotated(corner, degrees, centre);
            turned = {std::fmin(turned.left, p.x), std::fmin(turned.top, p.y),
                      std::fmax(turned.right, p.x), std::fmax(turned.bottom, p.y)};
        }
        box = turned;
    }
    return box;
}

// Joins neighbouring points: "0,0 10,5 20,0" gives (0,0)-(10,5) and (10,5)-(20,0). A single point
// gives no segment, and a last x without its y is dropped.
std::vector<Segment> PolylineSegments(const std::string& points) {
    const std::vector<double> v = Numbers(points);
    std::vector<Segment> out;
    for (size_t i = 2; i + 1 < v.size(); i += 2) {
        out.push_back({{v[i - 2], v[i - 1]}, {v[i], v[i + 1]}});
    }
    return out;
}

// M x y, L x y, H x and V y, absolute, each command written out.
std::vector<Segment> PathSegments(const std::string& d) {
    // Walks from one command letter to the next while "at" holds the pen's position. "M10 20H30V5"
    // gives (10,20)-(30,20) and (30,20)-(30,5).
    std::vector<Segment> out;
    Point at;
    for (size_t i = 0; i < d.size();) {
        const char command = d[i];
        size_t next = d.find_first_of("MLHV", i + 1);
        if (next == std::string::npos) {
            next = d.size();
        }
        const std::vector<double> v = Numbers(d.substr(i + 1, next - i - 1));
        // Starting from the current position lets H keep y and V keep x.
        Point to = at;
        if ((command == 'M' || command == 'L') && v.size() >= 2) {
            to = {v[0], v[1]};
        } else if (command == 'H' && !v.empty()) {
            to.x = v[0];
        } else if (command == 'V' && !v.empty()) {
            to.y = v[0];
        }
        // A move lifts the pen: it changes the position but draws nothing.
        if (command != 'M') {
            out.push_back({at, to});
        }
        at = to;
        i = next;
    }
    return out;
}

}  // namespace

// True at whatever depth the group sits. The whole class attribute is compared, so a group of
// class "a b" does not match "a".
bool Placed::In(const std::string& group) const {
    for (const std::string& g : groups) {
        if (g == group) {
            return true;
        }
    }
    return false;
}

// Lines and bars are told apart by stroke colour, dots and squares by fill. Stroke width is left
// out, so marks that differ only in width count as one kind.
std::string Mark::Kind() const {
    switch (shape) {
        case Shape::Line:
            return "line of " + stroke + (dash.empty() ? "" : " dashed " + dash);
        case Shape::Bar:
            return "bar of " + stroke;
        case Shape::Dot:
            return "dot of " + fill;
        case Shape::Square:
            return "square of " + fill;
    }
    return "";
}

// Writes error only on failure, so the caller should pass it in empty.
Chart ReadChart(const std::string& svg, std::string& error) {
    Chart chart;
    double rootFontSize = 16;
    std::vector<std::string> groups;
    std::vector<int> entries;  // the legend entry each open group is in
    size_t i = 0;
    for (;;) {
        i = svg.find('<', i);
        if (i == std::string::npos) {
            break;
        }
        if (svg.compare(i, 2, "<?") == 0 || svg.compare(i, 2, "<!") == 0) {
            i = svg.find('>', i);
            continue;
        }
        if (svg.compare(i, 2, "</") == 0) {
            // Only a closing </g> takes a level off, and both stacks lose one together so that
            // they stay the same height.
            if (svg.compare(i, 4, "</g>") == 0 && !groups.empty()) {
                groups.pop_back();
                entries.pop_back();
            }
            i = svg.find('>', i);
            continue;
        }
        size_t nameEnd = i + 1;
        while (nameEnd < svg.size() && !IsSpace(svg[nameEnd]) && svg[nameEnd] != '>' &&
               svg[nameEnd] != '/') {
            ++nameEnd;
        }
        const std::string name = svg.substr(i + 1, nameEnd - i - 1);
        Attributes a;
        bool selfClosing = false;
        i = nameEnd;
        if (!ReadAttributes(svg, i, a, selfClosing)) {
            error = "a <" + name + "> tag does not end";
            return {};
        }
        Placed placed;
        placed.groups = groups;
        placed.legendEntry = entries.empty() ? -1 : entries.back();
        if (name == "svg") {
            chart.width = Number(a, "width");
            chart.height = Number(a, "height");
            rootFontSize = Number(a, "font-size", rootFontSize);
        } else if (name == "g" && !selfClosing) {
            const std::string cls = Text(a, "class");
            groups.push_back(cls);
            // A legend entry takes the next number from 0 up; another group inherits the number
            // around it, so marks nested deeper still belong to their entry. A self-closing group
            // never gets here, since no </g> would take it off again.
            entries.push_back(cls == "legend-entry" ? chart.legendEntries++ : placed.legendEntry);
        } else if (name == "text") {
            const size_t end = svg.find("</text>", i);
            if (end == std::string::npos) {
                error = "a <text> does not end";
                return {};
            }
            Label label;
            static_cast<Placed&>(label) = placed;
            label.text = Unescaped(svg.substr(i, end - i));
            label.box = TextBox(a, label.text, rootFontSize);
            chart.labels.push_back(label);
            // Jumps over the 7 characters of the closing tag, so the content is not scanned for
            // marks.
            i = end + 7;
        } else if (name == "line" || name == "polyline" || name == "path" || name == "circle" ||
                   name == "rect") {
            // The shape stays Line unless a branch below changes it, which is how <line> and
            // <polyline> share one kind.
            Mark mark;
            static_cast<Placed&>(mark) = placed;
            mark.stroke = Text(a, "stroke");
            mark.fill = Text(a, "fill");
            mark.dash = Text(a, "stroke-dasharray");
            mark.strokeWidth = Number(a, "stroke-width", 1);
            if (name == "line") {
                mark.segments.push_back(
                    {{Number(a, "x1"), Number(a, "y1")}, {Number(a, "x2"), Number(a, "y2")}});
            } else if (name == "polyline") {
                mark.segments = PolylineSegments(Text(a, "points"));
            } else if (name == "path") {
                mark.shape = Shape::Bar;
                mark.segments = PathSegments(Text(a, "d"));
            } else if (name == "circle") {
                mark.shape = Shape::Dot;
                const double r = Number(a, "r");
                const double cx = Number(a, "cx");
                const double cy = Number(a, "cy");
                mark.box = {cx - r, cy - r, cx + r, cy + r};
            } else {
                mark.shape = Shape::Square;
                const double x = Number(a, "x");
                const double y = Number(a, "y");
                mark.box = {x, y, x + Number(a, "width"), y + Number(a, "height")};
                // In an 800 x 600 chart, a rectangle from (0, 0) that is 800 x 600 or larger
                // qualifies. The chart's size must already be known here.
                mark.background = x <= 0 && y <= 0 && mark.box.right >= chart.width &&
                                  mark.box.bottom >= chart.height;
            }
            chart.marks.push_back(mark);
        }
    }
    // Width and height start at 0, so a text without an <svg> tag also ends up here.
    if (chart.width <= 0 || chart.height <= 0) {
        error = "no <svg> with a width and a height";
        return {};
    }
    return chart;
}

}  // namespace chart_check
