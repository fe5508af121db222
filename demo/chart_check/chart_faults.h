// What must hold of the speedup chart for a reader: no label's box overlaps
// another label or any line, bar or marker, and every label is inside the
// picture; no two lines lie on each other; the x axis (the horizontal line in
// the group of class "axes") has ticks 1, 2, ... n and none at 0; and the
// legend (groups of class "legend-entry") holds a sample of every kind of
// mark the chart draws, and none it does not, with a text that says "range"
// wherever the sample is a bar. Lines of the grid (class "grid") may cross
// the chart's lines: they lie under them.
#pragma once

#include <string>
#include <vector>

#include "demo/chart_check/svg_marks.h"

namespace chart_check {

struct FaultOptions {
    // Lines and bars in the group of class "measured" may lie on any other
    // line, as their figures do: true for a chart of real measurements, whose
    // figures a check cannot choose. The other lines still may not lie on
    // each other, and no label on anything.
    bool measuredMayMeetLines = false;
};

// One line per fault found; none when the chart has none.
std::vector<std::string> FaultsOf(const Chart& chart, const FaultOptions& options);

// The SVG text read and checked; a text that cannot be read is one fault.
std::vector<std::string> FaultsOfSvg(const std::string& svg, const FaultOptions& options);

}  // namespace chart_check
