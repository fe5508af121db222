// Scrubbing: a host that asks for frames far apart, as when a user drags the
// time line. Each such call through a deliverable runs the body alone on the
// host's thread; the figure is its time per call against the body alone's,
// the two interleaved call by call.
#pragma once

#include "bench/src/bench_options.h"

namespace bench {

// Prints the table; false when a module could not be driven.
bool RunScrubbing(const Options& options);

}  // namespace bench
