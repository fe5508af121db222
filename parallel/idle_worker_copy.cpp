#include "parallel/idle_worker_copy.h"

#include "base/build_config.h"
#include "base/image_rows.h"
#include "workers/frame_worker.h"
#include "workers/shared_image_copy.h"

namespace {
// Outlives each hit: a worker that comes after the hit has returned still
// reads it, and finds every chunk taken.
SharedImageCopy HitCopy;
}  // namespace

int HelpersFor(int32_t chunks, int workers) {
    const int32_t worth = chunks / ChunksPerHelper;
    return worth < workers ? static_cast<int>(worth) : workers;
}

void CopyImageWithIdleWorkers(uint8_t* destination, const uint8_t* source, int32_t rows,
                              int32_t lineBytes) {
    if (!WorkersRunning()) {
        CopyImage(destination, source, rows, lineBytes);
        return;
    }
    // The last copy's helpers are done with it before it is set up anew.
    for (int k = 0; k < WorkerCount; ++k) {
        WorkerSlots[k]->CollectCopyAnswer();
    }
    HitCopy.Begin(destination, source, rows, lineBytes);
    const int helpers = HelpersFor(HitCopy.Chunks(), WorkerCount);
    if (helpers == 0) {
        CopyImage(destination, source, rows, lineBytes);
        return;
    }
    for (int k = 0; k < helpers; ++k) {
        WorkerSlots[k]->PostCopy(&HitCopy);
    }
    HitCopy.TakeChunks();
    HitCopy.AwaitChunks();
}
