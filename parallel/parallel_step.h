// Computes the requested frame and the frames after it at once, one per
// worker that takes frames, and keeps the frames computed ahead in the
// look-ahead cache.
#pragma once

#include "base/host_records.h"

// Host's thread: the frames a step computes now (the workers that take
// frames: worker 0 and every copy that started), 0 before init.
int32_t StepFrames();

// Host's thread, from the processing hook; the workers run meanwhile and the
// host's thread answers their calls. entryInfo: the host's FrameProcInfo as the
// call brought it, kept with the frames computed ahead.
int32_t RunParallelStep(FilterTable* table, FrameProcInfo* info, const FrameProcInfo& entryInfo);
