#include "parallel/lookahead_cache.h"

int32_t CachedFrames[LookaheadSlots] = {-1, -1, -1, -1, -1, -1, -1};
int32_t FrameWidths[MaxWorkerSlots] = {};
int32_t FrameHeights[MaxWorkerSlots] = {};
// Constructed front first, then back, before the module entry runs; given back
// in reverse order when the module unloads.
PageBuffer FrontBuffers[LookaheadSlots];
PageBuffer BackBuffers[LookaheadSlots];
bool BuffersPending = true;
int32_t CachedResults[LookaheadSlots] = {};

int FindCachedFrame(int32_t frame) {
    for (int entry = 0; entry < WorkerCount - 1; ++entry) {
        if (CachedFrames[entry] == frame) {
            return entry + 1;
        }
    }
    return -1;
}

void ClearCachedFrames() {
    for (int entry = 0; entry < WorkerCount - 1; ++entry) {
        CachedFrames[entry] = -1;
    }
}

uint32_t BlockBytesFor(int32_t maxHeight, int32_t lineBytes) {
    const int64_t rows = static_cast<int64_t>(maxHeight) + BlockSpareRows;
    if (rows <= 0 || lineBytes <= 0) {
        return 0;
    }
    const int64_t bytes = rows * lineBytes;
    return bytes <= UINT32_MAX ? static_cast<uint32_t>(bytes) : 0;
}

bool ImageFitsBlock(int32_t rows, int32_t lineBytes, uint32_t blockBytes) {
    if (rows < 0 || lineBytes <= 0) {
        return false;
    }
    const int64_t end = (static_cast<int64_t>(rows) + BlockLeadRows) * lineBytes;
    return end <= static_cast<int64_t>(blockBytes);
}

void PrepareBuffers(int32_t maxHeight, int32_t lineBytes) {
    if (!BuffersPending) {
        return;
    }
    const uint32_t bytes = BlockBytesFor(maxHeight, lineBytes);
    for (int entry = 0; entry < WorkerCount - 1; ++entry) {
        FrontBuffers[entry].Reserve(bytes);
        BackBuffers[entry].Reserve(bytes);
    }
    BuffersPending = false;
}
