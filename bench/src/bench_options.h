// The benchmark's options and the figures every section needs.
#pragma once

#include <cstdint>

#include "bench/measure/summary.h"
#include "standin/clip_format.h"

namespace bench {

struct Options {
    standin::ClipFormat clip = standin::FullHdClip(0);  // FrameCount is set per section
    int32_t frames = 24;                                // timed frames of the scaling runs
    int32_t workload = 8;                               // body workload of the scaling runs
    int32_t overheadFrames = 12;  // timed frames of the overhead runs (workload 0)
    int32_t repeat = 5;
    int cores = 1;
};

// Frames processed before the timed ones: enough for a parallel step of
// every deliverable, so Brennik's blocks are committed and touched first.
constexpr int32_t WarmupFrames = 4;

// "median (min..max)" with the given printf format for each figure; the text
// stays valid for the next seven calls.
const char* Spread(const char* format, const measure::Summary& s);

}  // namespace bench
