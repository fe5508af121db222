// Computes the requested frame and the WorkerCount - 1 frames after it at once,
// one per worker, and keeps the frames computed ahead in the look-ahead cache.
#pragma once

#include "base/host_records.h"
#include "parallel/step_inputs.h"

// Host's thread, from the processing hook; the workers run meanwhile and the
// host's thread answers their requests. entryGeometry: the host's clip fields as the call brought
// them, kept with the frames computed ahead.
int32_t RunParallelStep(FilterTable* table, FrameProcInfo* info, const CallGeometry& entryGeometry);
