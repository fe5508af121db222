// The frames that workers computed ahead of the host's requests, with the page
// blocks they are computed in. Worker k (1 .. WorkerCount - 1) owns entry
// k - 1. Only the host's thread touches the entries.
#pragma once

#include <cstdint>

#include "base/build_config.h"
#include "base/owners.h"

// One entry for each worker but the first, whose frame the host takes at once.
constexpr int LookaheadSlots = MaxWorkerSlots - 1;
// A frame image starts this many rows into its block.
constexpr int BlockLeadRows = 4;
// Rows of a block beyond MaxHeight: the lead rows and as many after the image.
constexpr int BlockSpareRows = 2 * BlockLeadRows;

// A frame computed ahead and the blocks its worker computes in.
struct LookaheadEntry {
    int32_t frame = -1;  // the frame it holds; -1: empty
    int32_t width = 0;   // its size as the body left it
    int32_t height = 0;
    int32_t result = 0;  // what the body answered for it; a hit answers the same
    PageBuffer front;    // the worker's Image; after the step, the frame's image
    PageBuffer back;     // the worker's WorkImage

    bool Empty() const { return frame == -1; }
    // Where a frame image starts in the front block, for rows of lineBytes.
    uint8_t* FrontImage(int32_t lineBytes) const { return front.get() + BlockLeadRows * lineBytes; }
    uint8_t* BackImage(int32_t lineBytes) const { return back.get() + BlockLeadRows * lineBytes; }
};

// The frame of the latest processing call, against which the next call is
// told to move forward, to ask for the same frame again or to go elsewhere.
struct LatestCall {
    bool known = false;  // false until the first processing call
    int32_t frame = 0;
};

// The cache: one record, on the host's thread only.
struct LookaheadCache {
    LookaheadEntry entries[LookaheadSlots];  // worker k's is entries[k - 1] (EntryOfWorker)
    bool blocksPending = true;               // the blocks are still to be sized (first call)
    LatestCall latest;                       // the latest processing call's frame
};
extern LookaheadCache Lookahead;

// The entry of worker k (1 .. WorkerCount - 1).
inline LookaheadEntry& EntryOfWorker(int worker) {
    return Lookahead.entries[worker - 1];
}

// The entry holding the frame, or null; only the entries of this build's
// workers are searched.
LookaheadEntry* FindCachedFrame(int32_t frame);
// Empties every entry; sizes and blocks stay.
void ClearCachedFrames();
// Sizes every used block for (maxHeight + BlockSpareRows) rows of lineBytes,
// once per load.
void PrepareBuffers(int32_t maxHeight, int32_t lineBytes);
// Whether every used entry holds both of its blocks: a worker without either
// would have its body write Image or WorkImage at a null block.
bool EveryPairHeld();

// Bytes for (maxHeight + BlockSpareRows) rows of lineBytes, or 0 when that is
// not a size a block can have (negative, zero, or beyond 32 bits).
uint32_t BlockBytesFor(int32_t maxHeight, int32_t lineBytes);
// Whether an image of `rows` rows of lineBytes, placed at row BlockLeadRows,
// stays inside a block of blockBytes.
bool ImageFitsBlock(int32_t rows, int32_t lineBytes, uint32_t blockBytes);
