#include "workers/shared_image_copy.h"

#include "base/image_rows.h"

int32_t ChunkRowsFor(int32_t lineBytes) {
    return lineBytes <= 0 || lineBytes >= ChunkBytes ? 1 : ChunkBytes / lineBytes;
}

void SharedImageCopy::Begin(uint8_t* destination, const uint8_t* source, int32_t rows,
                            int32_t lineBytes) {
    destination_ = destination;
    source_ = source;
    rows_ = rows > 0 && lineBytes > 0 ? rows : 0;
    lineBytes_ = lineBytes;
    chunkRows_ = ChunkRowsFor(lineBytes);
    chunks_ = static_cast<int32_t>((static_cast<int64_t>(rows_) + chunkRows_ - 1) / chunkRows_);
    nextChunk_ = 0;
    chunksDone_ = 0;
}

void SharedImageCopy::TakeChunks() {
    for (;;) {
        const LONG chunk = InterlockedIncrement(&nextChunk_) - 1;
        if (chunk >= chunks_) {
            return;
        }
        const int32_t first = chunk * chunkRows_;
        const int32_t rows = rows_ - first < chunkRows_ ? rows_ - first : chunkRows_;
        const int64_t offset = static_cast<int64_t>(first) * lineBytes_;
        CopyImage(destination_ + offset, source_ + offset, rows, lineBytes_);
        // A large copy may use stores that bypass the ordering of others;
        // they must be seen before the count that says the chunk is done.
        __asm__ __volatile__("sfence" ::: "memory");
        InterlockedIncrement(&chunksDone_);
    }
}

void SharedImageCopy::AwaitChunks() const {
    // Only chunks being copied right now are left: a short wait, unless the
    // system stopped a worker in the middle of one; then the host's thread,
    // which runs above the workers, gives way until it is done.
    for (int spins = 0; chunksDone_ < chunks_; ++spins) {
        if (spins < 4096) {
            YieldProcessor();
        } else {
            Sleep(1);
        }
    }
    MemoryBarrier();
}
