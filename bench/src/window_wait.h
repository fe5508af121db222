// Window callback waits: how long the host's window callback waits when the
// host calls it between its processing calls while the workers compute
// frames ahead. The main body is also the first worker's body, so the call
// waits until that worker has finished the frame it computes.
#pragma once

#include "bench/src/bench_options.h"

namespace bench {

// Print the section's tables; false when a module could not be driven.
bool RunWindowWait(const Options& options);

}  // namespace bench
