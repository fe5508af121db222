// What the host gave the call whose parallel step computed the cached frames:
// the clip fields of its FrameProcInfo, the entries of both value arrays and,
// with the data-block flag, the data block, which are what a host changes
// between calls. A cached frame is served only while all of it is unchanged;
// the body alone, asked with anything different, could answer differently. Kept in fixed storage: nothing is allocated per frame. Every
// function here runs on the host's thread, from the processing hook and the
// parallel step, while no worker runs body code.
#pragma once

#include <cstdint>

#include "base/host_records.h"

// The host's clip fields of a processing call as they stand on entry, before
// any frame service writes Width and Height.
struct CallGeometry {
    int32_t width;
    int32_t height;
    int32_t maxWidth;
    int32_t maxHeight;
    int32_t frameCount;
    int32_t lineBytes;
    uint32_t hostHandle;
};

// The geometry as the call brought it, read at the start of the processing hook.
CallGeometry GeometryOnEntry(const FrameProcInfo& info);

// Keeps the geometry, both value arrays and, with the data-block flag, the
// data block as the table holds them now. False when they cannot be kept (a
// value count outside the stores, or no room for the block): nothing computed
// ahead may then be served.
bool KeepStepInputs(const FilterTable& table, const CallGeometry& geometry);

// Whether the table and the geometry equal what was kept last; false when
// nothing is kept.
bool SameStepInputs(const FilterTable& table, const CallGeometry& geometry);

// Forgets what was kept, so that nothing matches until the next step.
void ForgetStepInputs();
