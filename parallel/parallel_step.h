// Computes the requested frame and the WorkerCount - 1 frames after it at once,
// one per worker, and keeps the frames computed ahead in the look-ahead cache.
#pragma once

#include "base/host_records.h"

// Host's thread, from the processing hook; the workers run meanwhile and the
// host's thread answers their calls. entryInfo: the host's FrameProcInfo as the
// call brought it, kept with the frames computed ahead.
int32_t RunParallelStep(FilterTable* table, FrameProcInfo* info, const FrameProcInfo& entryInfo);
