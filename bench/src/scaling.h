// Scaling: the speedup of each deliverable over the body alone, and its
// efficiency against the workers the machine can run at once.
#pragma once

#include "bench/src/bench_options.h"

namespace bench {

// Prints the table; false when a module could not be driven.
bool RunScaling(const Options& options);

}  // namespace bench
