#include "parallel/lookahead_cache.h"

// Constant-initialised, so every slot is free before the module entry runs;
// the blocks are given back when the module unloads.
LookaheadCache Lookahead;

namespace {

void Release(LookaheadSlot& slot) {
    if (slot.state == LookaheadSlot::State::Computing) {
        slot.dropped = true;
        return;
    }
    slot.state = LookaheadSlot::State::Free;
    slot.frame = -1;
}

}  // namespace

LookaheadSlot* FindFrame(int32_t frame) {
    for (int i = 0; i < UsedSlots; ++i) {
        LookaheadSlot& slot = Lookahead.slots[i];
        if (slot.state != LookaheadSlot::State::Free && !slot.dropped && slot.frame == frame) {
            return &slot;
        }
    }
    return nullptr;
}

LookaheadSlot* FreeSlot() {
    for (int i = 0; i < UsedSlots; ++i) {
        if (Lookahead.slots[i].state == LookaheadSlot::State::Free) {
            return &Lookahead.slots[i];
        }
    }
    return nullptr;
}

void DropWindow() {
    for (int i = 0; i < UsedSlots; ++i) {
        Release(Lookahead.slots[i]);
    }
    Lookahead.open = false;
}

void DropFramesBefore(int32_t frame) {
    for (int i = 0; i < UsedSlots; ++i) {
        LookaheadSlot& slot = Lookahead.slots[i];
        if (slot.state != LookaheadSlot::State::Free && slot.frame < frame) {
            Release(slot);
        }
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
    for (int i = 0; i < UsedSlots; ++i) {
        LookaheadSlot& slot = Lookahead.slots[i];
        slot.front.Commit(bytes);
        slot.back.Commit(bytes);
    }
    Lookahead.blocksPending = false;
}

bool EveryPairHeld() {
    for (int i = 0; i < UsedSlots; ++i) {
        const LookaheadSlot& slot = Lookahead.slots[i];
        if (!slot.front.valid() || !slot.back.valid()) {
            return false;
        }
    }
    return true;
}
