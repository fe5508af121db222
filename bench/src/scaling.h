// Scaling: the speedup of each deliverable over the body alone against the
// machine's own limit, N body copies on N plain threads, with a host that
// does nothing between its calls and with one that works after each call,
// on whole clips played from their start. One section for the heavy body,
// one for the light body.
#pragma once

#include "bench/src/bench_options.h"

namespace bench {

// Print the section's tables; false when a module could not be driven.
bool RunScaling(const Options& options);       // the heavy body: the blur
bool RunLightScaling(const Options& options);  // the light body: the light filter

}  // namespace bench
