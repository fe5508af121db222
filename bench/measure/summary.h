// Median and spread of repeated measurements.
#pragma once

#include <vector>

namespace measure {

struct Summary {
    double median = 0;
    double min = 0;
    double max = 0;
    int count = 0;
};

// The median of an even count is the mean of the two middle values.
Summary Summarize(std::vector<double> values);

// "median (min..max)" with the given printf format for each figure; the text
// stays valid for the next seven calls.
const char* Spread(const char* format, const Summary& s);

}  // namespace measure
