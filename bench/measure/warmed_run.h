// One timed run of a clip through a subject, after a warm-up.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bench/measure/clip_driver.h"

namespace measure {

// Frames processed before the timed ones: enough for a parallel step of
// every deliverable, so Brennik's blocks are committed and touched first.
constexpr int32_t WarmupFrames = 4;

using AfterCall = std::function<void(ClipDriver&, const CallResult&)>;

// Loads the subject and processes the WarmupFrames frames after the timed
// ones at workload 0 (the first call commits Brennik's blocks, the first step
// touches them: costs paid once per load, not per frame); then sets the
// workload of settings and processes frames 0 .. frames - 1 in order.
// afterCall runs after each timed call, outside its time. Nullopt (and
// problem) when the module cannot be driven. The source's clip must have
// frames + WarmupFrames frames.
std::optional<ClipRun> WarmedRun(const Subject& subject, PictureSource& source, int32_t frames,
                                 const BodySettings& settings, std::string& problem,
                                 const AfterCall& afterCall = nullptr);

// Checksums of the calls, in order.
std::vector<uint64_t> ChecksumsOf(const ClipRun& run);

}  // namespace measure
