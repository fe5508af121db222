// Overhead: what Brennik costs beyond the body's own work, per frame and per
// cache hit, with the body at its lightest setting.
#pragma once

#include "bench/src/bench_options.h"

namespace bench {

// Prints the table; false when a module could not be driven.
bool RunOverhead(const Options& options);

}  // namespace bench
