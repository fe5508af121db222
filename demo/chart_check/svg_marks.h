// The speedup chart read back from its SVG text as what a reader sees: each
// label with the box its letters cover, each line, bar and marker with the
// places it covers, and the groups each sits in. Only what the chart writes
// is read: <line>, <polyline>, <path> with absolute M, L, H and V (a range
// bar), <circle>, <rect>, <text> (with text-anchor, font-size, font-weight
// and a rotate transform) and <g class="..."> around them.
#pragma once

#include <string>
#include <vector>

namespace chart_check {

struct Point {
    double x = 0;
    double y = 0;
};

struct Segment {
    Point a;
    Point b;
};

struct Box {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

// What kind of mark a legend must explain.
enum class Shape { Line, Bar, Dot, Square };

struct Placed {
    std::vector<std::string> groups;  // classes of the groups around it, outermost first
    int legendEntry = -1;             // index of its <g class="legend-entry">, or -1

    bool In(const std::string& group) const;
};

struct Mark : Placed {
    Shape shape = Shape::Line;
    std::string stroke;
    std::string fill;
    std::string dash;
    double strokeWidth = 1;
    std::vector<Segment> segments;  // Line and Bar
    Box box;                        // Dot and Square
    bool background = false;        // a rectangle under the whole picture

    // Shape and style: two marks of one kind look alike.
    std::string Kind() const;
};

struct Label : Placed {
    std::string text;
    Box box;  // estimated generously from the font size and the letters
};

struct Chart {
    double width = 0;
    double height = 0;
    std::vector<Mark> marks;
    std::vector<Label> labels;
    int legendEntries = 0;
};

// The chart, or an empty one with error set when the text cannot be read.
Chart ReadChart(const std::string& svg, std::string& error);

}  // namespace chart_check
