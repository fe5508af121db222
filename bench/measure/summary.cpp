/*
 * Reduces repeated measurements to a few figures and formats them for a table cell. The vectors
 * arrive by value, so sorting them leaves the caller's order alone.
 */
#include "bench/measure/summary.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace measure {

Summary Summarize(std::vector<double> values) {
    Summary s;
    s.count = static_cast<int>(values.size());
    if (values.empty()) {
        return s;
    }
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    s.median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    s.min = values.front();
    s.max = values.back();
    return s;
}

double Percentile(std::vector<double> values, int percent) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // Adding 99 rounds the division up: 9 values at 50 per cent give (450 + 99) / 100 = 5, the
    // fifth smallest.
    const size_t rank = (n * static_cast<size_t>(std::clamp(percent, 1, 100)) + 99) / 100;
    return values[rank - 1];
}

const char* Spread(const char* format, const Summary& s) {
    // A small ring, so a few of these can stand in one printf.
    static char ring[8][96];
    static int next = 0;
    char* out = ring[next];
    next = (next + 1) % 8;
    // The format is pasted in three times, so it must take exactly one double.
    const std::string pattern = std::string(format) + " (" + format + ".." + format + ")";
    std::snprintf(out, sizeof ring[0], pattern.c_str(), s.median, s.min, s.max);
    return out;
}

}  // namespace measure
