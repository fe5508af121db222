// Computes the requested frame and the WorkerCount - 1 frames after it at once,
// one per worker, and keeps the frames computed ahead in the look-ahead cache.
#pragma once

#include "shell/host_records.h"

int32_t RunParallelStep(FilterTable* table, FrameProcInfo* info);
