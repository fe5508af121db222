// A whole clip played from its start by a host that works between its calls:
// after each processing call the host's thread is busy for a set time (its
// other filters, showing or encoding the frame) before it asks for the next.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "bench/measure/clip_driver.h"

namespace measure {

// Loads the subject and warms it up for plays of its source's clip: the
// first WarmupFrames frames after frame 0 (as many as the clip has) at
// workload 0, which commits Brennik's blocks and touches them in a parallel
// step of the largest deliverable; then sets the workload of settings (an
// update call, which empties the look-ahead cache). Null (and problem) when
// the module cannot be driven.
std::unique_ptr<ClipDriver> LoadForPlays(const Subject& subject, PictureSource& source,
                                         const BodySettings& settings, std::string& problem);

// Processes frame 0 untimed (after the warm-up or an earlier play a jump
// back, which a deliverable runs alone, as the body would), then frames 1 ..
// FrameCount - 1 in order, each call followed by `wait` seconds of the host's
// busy wait, counted from the end of the call. seconds: the wall time from
// the first timed call to the end of the last wait; calls[i] is frame i + 1.
// With `checksums` the host checksums each output after its call, before the
// wait, and that is part of the wall time: for a play whose outputs are
// compared, not one whose time is a figure.
//
// With `afterCall`, the host's thread runs it right after each timed call
// returns (after the checksum), before its wait, which then counts from the
// end of afterCall: a host's thread does its other work one thing after the
// other, so what afterCall takes adds to the wait rather than overlapping it.
using HostStep = std::function<void(ClipDriver&, const CallResult&)>;
ClipRun PlayFromStart(ClipDriver& driver, int32_t frameCount, double wait, bool checksums,
                      const HostStep& afterCall = nullptr);

}  // namespace measure
