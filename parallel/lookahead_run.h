// The rolling look-ahead: a processing call that moves forward is served from
// the window of frames the workers compute ahead, and tops the window up, so
// that every worker that has finished takes the next frame not yet computed.
#pragma once

#include <cstdint>

#include "base/host_records.h"

// How a call the window could not serve goes on, on the host's thread.
enum class WindowOutcome {
    Served,       // the frame is in info, computed by a worker
    NoSource,     // the frame service gave no image: the body runs on the host's image
    TooLarge,     // its image does not fit the blocks: the body runs on it here
    RunDirectly,  // nothing could be kept for it: the direct path computes it
};

struct WindowAnswer {
    WindowOutcome outcome = WindowOutcome::RunDirectly;
    int32_t result = 0;               // Served: the body's result for the frame
    const uint8_t* source = nullptr;  // TooLarge: its image, with its size in info
};

// The window's reach for the workers that take frames now: how many frames,
// from the requested one on, may be computed or wait at once; 0 when fewer
// than two workers take frames (nothing is computed ahead then).
int32_t WindowReach();

// Host's thread, from the processing hook, for a call that moves forward:
// serves info's frame from the window, waiting for it while a worker computes
// it, and keeps the workers busy with the frames after it. A window is opened
// (at info's frame) only where `mayOpen`; one open already serves its frames
// whatever is left of the clip. entryInfo: the host's FrameProcInfo as the
// call brought it, which every frame handed out is computed with.
WindowAnswer ServeFromWindow(FilterTable* table, FrameProcInfo* info,
                             const FrameProcInfo& entryInfo, bool mayOpen);

// Host's thread, from a processing call made from inside a service the host
// answers for Brennik: serves the frame only where it is ready in the window
// and computed with this call's inputs; hands nothing out.
bool ServeReadyFrame(const FilterTable& table, FrameProcInfo* info, const FrameProcInfo& entryInfo,
                     int32_t* result);
