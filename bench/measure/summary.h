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

// The value that `percent` (1 .. 100) per cent of the values are at most, by
// the nearest rank: the ceil(percent x count / 100)-th smallest, one of the
// values themselves (in whole numbers: no rounding moves the rank); 0 for none.
double Percentile(std::vector<double> values, int percent);

// "median (min..max)" with the given printf format for each figure; the text
// stays valid for the next seven calls.
const char* Spread(const char* format, const Summary& s);

}  // namespace measure
