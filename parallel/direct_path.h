// The direct path: near the end of a clip, or before the workers run, the
// body itself computes the requested frame.
#pragma once

#include "base/host_records.h"

// Host's thread, from the processing hook or the parallel step: fetches the
// source image into Image and runs the body's own processing callback.
int32_t RunDirectPath(FilterTable* table, FrameProcInfo* info);
