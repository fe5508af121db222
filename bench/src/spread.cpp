#include <cstdio>
#include <string>

#include "bench/src/bench_options.h"

namespace bench {

const char* Spread(const char* format, const measure::Summary& s) {
    // A small ring, so a few of these can stand in one printf.
    static char ring[8][96];
    static int next = 0;
    char* out = ring[next];
    next = (next + 1) % 8;
    const std::string pattern = std::string(format) + " (" + format + ".." + format + ")";
    std::snprintf(out, sizeof ring[0], pattern.c_str(), s.median, s.min, s.max);
    return out;
}

}  // namespace bench
