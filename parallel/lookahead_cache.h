// The frames that workers computed ahead of the host's requests, with the page
// blocks they are computed in. Worker k (1 .. WorkerCount - 1) owns entry k - 1
// of CachedFrames, CachedResults, FrontBuffers and BackBuffers, and index k of
// the sizes.
// Only the host's thread touches these fields.
#pragma once

#include <cstdint>

#include "base/build_config.h"
#include "base/owners.h"

constexpr int LookaheadSlots = MaxWorkerSlots - 1;
// A frame image starts this many rows into its block.
constexpr int BlockLeadRows = 4;
// Rows of a block beyond MaxHeight.
constexpr int BlockSpareRows = 8;

extern int32_t CachedFrames[LookaheadSlots];  // -1: empty
extern int32_t FrameWidths[MaxWorkerSlots];   // index 0: the requested frame of a step
extern int32_t FrameHeights[MaxWorkerSlots];
extern PageBuffer FrontBuffers[LookaheadSlots];  // a worker's Image; then its result
extern PageBuffer BackBuffers[LookaheadSlots];   // a worker's WorkImage
extern bool BuffersPending;                      // the blocks are still to be sized
// What the body answered for each cached frame, as its worker reported it:
// a hit answers the same, a failure included.
extern int32_t CachedResults[LookaheadSlots];

// Entry number (1 .. WorkerCount - 1) holding the frame, or -1.
int FindCachedFrame(int32_t frame);
void ClearCachedFrames();
// Sizes every used block for (maxHeight + 8) rows of lineBytes, once per load.
void PrepareBuffers(int32_t maxHeight, int32_t lineBytes);

// Bytes for (maxHeight + 8) rows of lineBytes, or 0 when that is not a size a
// block can have (negative, zero, or beyond 32 bits).
uint32_t BlockBytesFor(int32_t maxHeight, int32_t lineBytes);
// Whether an image of `rows` rows of lineBytes, placed at row 4, stays inside
// a block of blockBytes.
bool ImageFitsBlock(int32_t rows, int32_t lineBytes, uint32_t blockBytes);
