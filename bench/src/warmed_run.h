// One timed run of a clip through a subject, after a warm-up.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "bench/measure/clip_driver.h"

namespace bench {

using AfterCall = std::function<void(measure::ClipDriver&, const measure::CallResult&)>;

// Loads the subject and processes the WarmupFrames frames after the timed
// ones at workload 0 (the first call commits Brennik's blocks, the first step
// touches them: costs paid once per load, not per frame); then sets the
// workload and processes frames 0 .. frames - 1 in order. afterCall runs
// after each timed call, outside its time. Nullopt (and problem) when the
// module cannot be driven. The source's clip must have frames + WarmupFrames
// frames.
std::optional<measure::ClipRun> WarmedRun(const measure::Subject& subject,
                                          measure::PictureSource& source, int32_t frames,
                                          int32_t workload, std::string& problem,
                                          const AfterCall& afterCall = nullptr);

// Checksums of the calls, in order.
std::vector<uint64_t> ChecksumsOf(const measure::ClipRun& run);

}  // namespace bench
