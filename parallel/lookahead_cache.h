// The frames the workers compute ahead of the host's requests, in slots, each
// with the pair of page blocks its frame is computed in: a rolling window of
// the frames after the host's latest request, which the workers keep filling
// while the host is away and each processing call serves from and tops up.
// Only the host's thread touches it.
#pragma once

#include <cstdint>

#include "base/build_config.h"
#include "base/host_records.h"
#include "base/owners.h"

// How far the window reaches ahead of the host's request, for `workers`
// workers that take frames: one frame for each, and some more, so that a
// worker that has finished finds a frame to take at the host's next call even
// while the frames before it still wait to be served.
constexpr int32_t WindowFramesFor(int workers) {
    return workers + (workers + 1) / 2;
}
// The slots of a window of `workers` workers: its frames, and one more, in
// which the next frame is handed out while the host's call copies out the
// one it asked for, so that the new frame's source is taken meanwhile.
constexpr int SlotsFor(int workers) {
    return WindowFramesFor(workers) + 1;
}
// Slots for the largest window any build can have.
constexpr int LookaheadSlots = SlotsFor(MaxWorkerSlots);
// A frame image starts this many rows into its block.
constexpr int BlockLeadRows = 4;
// Rows of a block beyond MaxHeight: the lead rows and as many after the image.
constexpr int BlockSpareRows = 2 * BlockLeadRows;

// One frame of the window and the blocks it is computed in.
struct LookaheadSlot {
    enum class State {
        Free,       // holds no frame
        Computing,  // a worker computes `frame` in info, in these blocks
        Ready,      // `frame` is computed: its image in the front block
    };
    State state = State::Free;
    int32_t frame = -1;
    int worker = -1;        // Computing: the worker that computes it
    bool dropped = false;   // Computing: nobody will ask for it; freed when done
    bool servable = false;  // Ready: its image lies whole in the front block
    int32_t width = 0;      // Ready: its size and result as the body left them
    int32_t height = 0;
    int32_t result = 0;
    FrameProcInfo info = {};  // the worker's record while it computes
    PageBuffer front;         // the worker's Image; once Ready, the frame's image
    PageBuffer back;          // the worker's WorkImage

    // Where a frame image starts in each block, for rows of lineBytes.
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
    LookaheadSlot slots[LookaheadSlots];
    bool blocksPending = true;  // the blocks are still to be sized (first call)
    LatestCall latest;          // the latest processing call's frame
    // The window: frames next, next + 1, ... are still to be handed out, up to
    // (not with) end: past the clip, or a frame that cannot be computed ahead.
    bool open = false;
    int32_t next = 0;
    int32_t end = 0;
};
extern LookaheadCache Lookahead;

// The slots this build's window uses.
constexpr int UsedSlots = SlotsFor(WorkerCount);
static_assert(UsedSlots <= LookaheadSlots);

// The slot holding the frame (computing or ready, not dropped), or null.
LookaheadSlot* FindFrame(int32_t frame);
// A free slot, or null.
LookaheadSlot* FreeSlot();
// Ends the window: ready frames are freed, frames in flight dropped.
void DropWindow();
// Frames before `frame` are no longer wanted: freed or dropped.
void DropFramesBefore(int32_t frame);
// Sizes every used block for (maxHeight + BlockSpareRows) rows of lineBytes,
// once per load.
void PrepareBuffers(int32_t maxHeight, int32_t lineBytes);
// Whether every used slot holds both of its blocks: a worker without either
// would have its body write Image or WorkImage at a null block.
bool EveryPairHeld();

// Bytes for (maxHeight + BlockSpareRows) rows of lineBytes, or 0 when that is
// not a size a block can have (negative, zero, or beyond 32 bits).
uint32_t BlockBytesFor(int32_t maxHeight, int32_t lineBytes);
// Whether an image of `rows` rows of lineBytes, placed at row BlockLeadRows,
// stays inside a block of blockBytes.
bool ImageFitsBlock(int32_t rows, int32_t lineBytes, uint32_t blockBytes);
