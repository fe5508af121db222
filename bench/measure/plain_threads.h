// The machine's own scaling: the same frames dealt round to W copies of the
// body, each driven alone on a plain thread of its own, with no Brennik in
// between. What Brennik reaches is best read against this.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "bench/measure/clip_driver.h"

namespace measure {

// Copy k is the rig's numbered body file k (tarvex.dll, tarvex-2.dll, ...),
// set up as settings say; thread k processes frames k, k + workers, ... after
// a frame to warm up. The wall time from the first frame to the last, in
// seconds.
std::optional<double> RunOnPlainThreads(int workers, PictureSource& source, int32_t frames,
                                        const BodySettings& settings, std::string& problem);

}  // namespace measure
