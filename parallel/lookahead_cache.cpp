/*
 * Keeps the frames computed ahead and sizes the blocks they are computed in. PrepareBuffers
 * reserves a front and a back block per worker from 1 up, EveryPairHeld tells whether that
 * succeeded, and lookups then go by frame number alone.
 */
#include "parallel/lookahead_cache.h"

// Constant-initialised, so every entry is empty before the module entry runs;
// the blocks are given back when the module unloads.
LookaheadCache Lookahead;

LookaheadEntry* FindCachedFrame(int32_t frame) {
    for (int k = 1; k < WorkerCount; ++k) {
        LookaheadEntry& entry = EntryOfWorker(k);
        // Without the Empty test a request for frame -1 would match an empty entry.
        if (!entry.Empty() && entry.frame == frame) {
            return &entry;
        }
    }
    return nullptr;
}

void ClearCachedFrames() {
    for (int k = 1; k < WorkerCount; ++k) {
        EntryOfWorker(k).frame = -1;
    }
}

uint32_t BlockBytesFor(int32_t maxHeight, int32_t lineBytes) {
    const int64_t rows = static_cast<int64_t>(maxHeight) + BlockSpareRows;
    if (rows <= 0 || lineBytes <= 0) {
        return 0;
    }
    // Multiplied in 64 bits so that an oversized product is seen, not wrapped. Height 1080 with
    // 7680 bytes a line gives 1088 * 7680 = 8355840.
    const int64_t bytes = rows * lineBytes;
    return bytes <= UINT32_MAX ? static_cast<uint32_t>(bytes) : 0;
}

bool ImageFitsBlock(int32_t rows, int32_t lineBytes, uint32_t blockBytes) {
    if (rows < 0 || lineBytes <= 0) {
        return false;
    }
    // Only the lead rows are added: a block sized for 1080 rows holds an image of up to 1084.
    const int64_t end = (static_cast<int64_t>(rows) + BlockLeadRows) * lineBytes;
    return end <= static_cast<int64_t>(blockBytes);
}

void PrepareBuffers(int32_t maxHeight, int32_t lineBytes) {
    if (!Lookahead.blocksPending) {
        return;
    }
    const uint32_t bytes = BlockBytesFor(maxHeight, lineBytes);
    for (int k = 1; k < WorkerCount; ++k) {
        LookaheadEntry& entry = EntryOfWorker(k);
        entry.front.Reserve(bytes);
        entry.back.Reserve(bytes);
    }
    // Cleared whatever Reserve achieved, so later calls do not try again.
    Lookahead.blocksPending = false;
}

bool EveryPairHeld() {
    for (int k = 1; k < WorkerCount; ++k) {
        const LookaheadEntry& entry = EntryOfWorker(k);
        if (!entry.front.valid() || !entry.back.valid()) {
            return false;
        }
    }
    return true;
}
