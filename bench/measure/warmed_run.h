// One timed run of a clip through a subject, after a warm-up.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bench/measure/clip_driver.h"

namespace measure {

// Frames processed before the timed ones, and placed after them in the clip:
// enough for a parallel step of the largest deliverable (8 workers), so that
// Brennik's blocks are committed and every page of them touched first.
constexpr int32_t WarmupFrames = 8;
// The timed frames are FirstTimedFrame .. frames. Frame 0 is processed before
// them, untimed, at the run's workload: after the warm-up it is a jump back,
// which a deliverable runs alone as the body would, and the timed frames are
// then playback going forward from it, as a host plays a clip. (Timed, that
// one lone call would weigh as much as a whole step of 8 frames.)
constexpr int32_t FirstTimedFrame = 1;
// The frames a clip needs for runs of `frames` timed frames.
constexpr int32_t ClipFramesFor(int32_t frames) {
    return FirstTimedFrame + frames + WarmupFrames;
}

using AfterCall = std::function<void(ClipDriver&, const CallResult&)>;

// Loads the subject and processes the WarmupFrames frames after the timed
// ones at workload 0 (the first call commits Brennik's blocks, the first step
// touches them: costs paid once per load, not per frame); then sets the
// workload of settings, processes frame 0 untimed and frames 1 .. frames in
// order, timed. afterCall runs after each timed call, outside its time.
// Nullopt (and problem) when the module cannot be driven. The source's clip
// must have ClipFramesFor(frames) frames.
std::optional<ClipRun> WarmedRun(const Subject& subject, PictureSource& source, int32_t frames,
                                 const BodySettings& settings, std::string& problem,
                                 const AfterCall& afterCall = nullptr);

// Checksums of the calls, in order.
std::vector<uint64_t> ChecksumsOf(const ClipRun& run);

}  // namespace measure
