// What the host gave the call whose parallel step computed the cached frames:
// every byte of its FrameProcInfo that does not differ per frame by design,
// the entries of both value arrays and, with the data-block flag, the data
// block. A cached frame is served only while all of it is unchanged: a copy
// carried all of it to its body, and the body alone, asked with anything
// different, could answer differently. Kept in fixed storage: nothing is
// allocated per frame. Every function here runs on the host's thread, from
// the processing hook and the parallel step, while no worker runs body code.
#pragma once

#include <cstdint>

#include "base/host_records.h"

// Keeps `entryInfo` (the host's FrameProcInfo as the call brought it, before
// any frame service wrote into it), both value arrays and, with the data-block
// flag, the data block as the table holds them now. False when they cannot be
// kept (a value count outside the stores, or no room for the block): nothing
// computed ahead may then be served.
bool KeepStepInputs(const FilterTable& table, const FrameProcInfo& entryInfo);

// Whether the table and the call's FrameProcInfo as it came in equal what was
// kept last; false when nothing is kept.
bool SameStepInputs(const FilterTable& table, const FrameProcInfo& entryInfo);
