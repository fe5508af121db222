// A hit's copy shared with the idle workers: how it is cut into chunks, how
// many workers help, and the copy itself through this build's real worker threads.
#include "parallel/idle_worker_copy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/build_config.h"
#include "workers/frame_worker.h"
#include "workers/shared_image_copy.h"

namespace {

TEST(IdleWorkerCopy, ChunksOfWholeRowsAndHelpersWorthTheirWakeUp) {
    const struct {
        int32_t rows, lineBytes;
        int32_t chunkRows, chunks;
    } images[] = {
        {1080, 7744, ChunkBytes / 7744, (1080 + 32) / 33},  // full HD: 33 rows a chunk
        {66, 7744, 33, 2},
        {67, 7744, 33, 3},          // a last chunk of one row
        {5, 3 * ChunkBytes, 1, 5},  // rows larger than a chunk: a row each
        {ChunkBytes + 1, 1, ChunkBytes, 2},
        {0, 7744, 33, 0},
        {-3, 7744, 33, 0},
        {10, 0, 1, 0},
    };
    for (const auto& c : images) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows of " << c.lineBytes);
        EXPECT_EQ(ChunkRowsFor(c.lineBytes), c.chunkRows);
        SharedImageCopy copy;
        copy.Begin(nullptr, nullptr, c.rows, c.lineBytes);
        EXPECT_EQ(copy.Chunks(), c.chunks);
    }

    const struct {
        int32_t chunks;
        int workers, helpers;
    } helpers[] = {
        {ChunksPerHelper - 1, 8, 0},  // too little to wake anyone: the host copies alone
        {ChunksPerHelper, 8, 1},
        {2 * ChunksPerHelper + 1, 8, 2},
        {33, 8, 8},  // full HD on w8: every worker
        {33, 2, 2},
        {0, 8, 0},
    };
    for (const auto& c : helpers) {
        EXPECT_EQ(HelpersFor(c.chunks, c.workers), c.helpers) << c.chunks << " chunks";
    }
}

// Rows of a pattern no shifted or missed row matches, padding bytes included,
// with a byte on either side of the image that must stay as it was.
struct PatternImage {
    PatternImage(int32_t imageRows, int32_t imageLineBytes)
        : rows(imageRows),
          lineBytes(imageLineBytes),
          source(static_cast<size_t>(rows) * lineBytes),
          destination(source.size() + 2, 0xEE) {
        for (size_t i = 0; i < source.size(); ++i) {
            source[i] = static_cast<uint8_t>(i * 131 + i / lineBytes * 7 + 1);
        }
    }
    uint8_t* Destination() { return destination.data() + 1; }
    void ExpectCopied() const {
        EXPECT_EQ(destination.front(), 0xEE);
        EXPECT_EQ(destination.back(), 0xEE);
        EXPECT_TRUE(std::equal(source.begin(), source.end(), destination.begin() + 1))
            << "bytes not copied or copied from elsewhere";
    }
    int32_t rows, lineBytes;
    std::vector<uint8_t> source, destination;
};

TEST(IdleWorkerCopy, OneThreadTakesEveryChunkAndALastShortOne) {
    PatternImage image(3 * ChunkRowsFor(4120) + 5, 4120);
    SharedImageCopy copy;
    copy.Begin(image.Destination(), image.source.data(), image.rows, image.lineBytes);
    ASSERT_EQ(copy.Chunks(), 4);
    copy.TakeChunks();
    copy.AwaitChunks();
    image.ExpectCopied();
}

// The workers' threads without bodies: a copy needs nothing else of them.
class RunningWorkers {
  public:
    RunningWorkers() {
        PlaceWorkers();
        for (int k = 0; k < WorkerCount; ++k) {
            WorkerSlots[k]->channel.Start(WorkerSlots[k]);
        }
    }
    ~RunningWorkers() {
        for (int k = 0; k < WorkerCount; ++k) {
            WorkerSlots[k]->Stop();
            RemoveWorker(k);
        }
    }
};

// Large enough for every worker to help, with a short last chunk; a second
// copy of other bytes finds the workers ready again, and the end of the
// workers collects the answers still due.
TEST(IdleWorkerCopy, WorkersAndHostCopyEveryByteOfTheImage) {
    constexpr int32_t LineBytes = 4096 + 24;
    const int32_t rows = ChunkRowsFor(LineBytes) * ChunksPerHelper * WorkerCount + 37;
    PatternImage image(rows, LineBytes);
    RunningWorkers workers;
    ASSERT_TRUE(WorkersRunning());
    CopyImageWithIdleWorkers(image.Destination(), image.source.data(), rows, LineBytes);
    image.ExpectCopied();

    for (uint8_t& b : image.source) {
        b = static_cast<uint8_t>(~b);
    }
    CopyImageWithIdleWorkers(image.Destination(), image.source.data(), rows, LineBytes);
    image.ExpectCopied();
}

}  // namespace
