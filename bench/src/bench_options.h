// The benchmark's options and the figures every section needs.
#pragma once

#include <cstdint>

#include "bench/measure/summary.h"
#include "bench/measure/warmed_run.h"
#include "standin/clip_format.h"

namespace bench {

struct Options {
    standin::ClipFormat clip = standin::FullHdClip(0);  // FrameCount is set per section
    int32_t workload = 8;  // the heavy body's workload (scaling, scrubbing)
    // The light body's workload (light scaling): about 25 ms a 1920 x 1080
    // frame on the 15-core machine of docs/benchmark.md (21 to 25 measured).
    int32_t lightWorkload = 4;
    // The scaling clips of a WorkerCount N: windows x N + 1 and windows x N frames.
    int32_t windows = 16;
    int32_t overheadFrames = 24;  // timed frames of the overhead runs (workload 0)
    int32_t repeat = 9;           // runs of scrubbing, overhead and memory
    // Rounds of each scaling section. A round plays two clips for each
    // deliverable, each three times through it and three times through its
    // plain threads: fewer rounds than the other sections' runs keep a whole
    // run's time in bounds.
    int32_t scalingRepeat = 7;
    int cores = 1;
};

using measure::Spread;
using measure::WarmupFrames;

}  // namespace bench
