// The benchmark's options and the figures every section needs.
#pragma once

#include <cstdint>

#include "bench/measure/summary.h"
#include "bench/measure/warmed_run.h"
#include "standin/clip_format.h"

namespace bench {

struct Options {
    standin::ClipFormat clip = standin::FullHdClip(0);  // FrameCount is set per section
    int32_t frames = 24;                                // timed frames of the scaling runs
    int32_t workload = 8;                               // body workload of the scaling runs
    int32_t overheadFrames = 24;  // timed frames of the overhead runs (workload 0)
    int32_t repeat = 9;
    int cores = 1;
};

using measure::Spread;
using measure::WarmupFrames;

}  // namespace bench
