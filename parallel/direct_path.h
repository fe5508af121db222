// The direct path: the body itself computes the requested frame on the host's
// thread, near the end of a clip, before the workers run, or when no frame
// can be computed ahead.
#pragma once

#include "base/host_records.h"

// Host's thread, from the processing hook or the parallel step: fetches the
// source image into Image and runs the body's own processing callback. A frame
// outside the clip is not asked for, and one the frame service cannot give is
// not waited for: the body then runs on the image the host's call holds, with
// the host's Width and Height, as the body alone would.
int32_t RunDirectPath(FilterTable* table, FrameProcInfo* info);

// Host's thread: the main body's own processing callback on info as it is.
int32_t RunBodyHere(FilterTable* table, FrameProcInfo* info);

// Whether the frame lies in 0 .. FrameCount - 1 of the call.
bool FrameInClip(const FrameProcInfo& info, int32_t frame);
