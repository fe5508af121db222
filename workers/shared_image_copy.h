// One image copy that several threads share: chunks of whole rows, each taken
// by whichever thread comes for it first. A thread the system runs late finds
// the work done instead of holding the others up, so the copy never takes
// longer than the host's thread alone would take for what is left to it.
#pragma once

#include <windows.h>

#include <cstdint>

// Bytes of rows a chunk holds at most: small enough that waiting for a chunk
// a worker is still copying costs little, large enough that taking one costs
// nothing by comparison.
constexpr int32_t ChunkBytes = 256 * 1024;

// Rows of lineBytes in one chunk: at least one.
int32_t ChunkRowsFor(int32_t lineBytes);

class SharedImageCopy {
  public:
    // Host's thread, once every thread that took part in the copy before has
    // said it is done with it. `rows` rows of lineBytes; nothing for an empty image.
    void Begin(uint8_t* destination, const uint8_t* source, int32_t rows, int32_t lineBytes);
    int32_t Chunks() const { return chunks_; }

    // Any thread: copies chunks until none is left to take.
    void TakeChunks();
    // Host's thread, after its own TakeChunks: waits until every chunk taken
    // by another thread has been copied.
    void AwaitChunks() const;

  private:
    uint8_t* destination_ = nullptr;
    const uint8_t* source_ = nullptr;
    int32_t rows_ = 0;
    int32_t lineBytes_ = 0;
    int32_t chunkRows_ = 1;
    int32_t chunks_ = 0;
    volatile LONG nextChunk_ = 0;   // the next chunk to take; past the last: all taken
    volatile LONG chunksDone_ = 0;  // chunks copied
};
