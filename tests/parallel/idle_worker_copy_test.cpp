// A hit's copy spread over the idle workers: how the rows are shared out, and
// the copy itself through this build's real worker threads.
#include "parallel/idle_worker_copy.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/build_config.h"
#include "workers/frame_worker.h"

namespace {

TEST(IdleWorkerCopy, SharesAreWorthAWakeUpAndNeverMoreThanThreadsOrRows) {
    constexpr int32_t Row = 4096;
    constexpr int32_t RowsPerShare = MinShareBytes / Row;
    const struct {
        int32_t rows, lineBytes;
        int threads;
        int shares;
    } cases[] = {
        {RowsPerShare - 1, Row, 9, 1},      // below one share's worth: the host copies alone
        {2 * RowsPerShare - 1, Row, 9, 1},  // one and a bit
        {2 * RowsPerShare, Row, 9, 2},
        {20 * RowsPerShare, Row, 9, 9},  // a full-HD frame on w8: every thread
        {20 * RowsPerShare, Row, 3, 3},
        {20 * RowsPerShare, Row, 1, 1},
        {3, 4 * static_cast<int32_t>(MinShareBytes), 9,
         3},  // huge rows: never more shares than rows
        {0, Row, 9, 1},
        {-5, Row, 9, 1},
        {RowsPerShare * 4, 0, 9, 1},
        {0x7fffffff, 0x7fffffff, 9, 9},  // a product beyond 32 bits does not wrap
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.rows << " rows of " << c.lineBytes << " on " << c.threads << " threads");
        EXPECT_EQ(SharesFor(c.rows, c.lineBytes, c.threads), c.shares);
    }
}

TEST(IdleWorkerCopy, EveryRowIsInExactlyOneShareInOrder) {
    for (int32_t rows : {1, 7, 8, 9, 1081, 1201}) {
        for (int shares = 1; shares <= 9 && shares <= rows; ++shares) {
            SCOPED_TRACE(testing::Message() << rows << " rows in " << shares << " shares");
            int32_t next = 0;
            for (int k = 0; k < shares; ++k) {
                const RowShare share = ShareOfRows(rows, shares, k);
                EXPECT_EQ(share.first, next);
                EXPECT_GE(share.count, rows / shares);
                EXPECT_LE(share.count, rows / shares + 1);
                next = share.first + share.count;
            }
            EXPECT_EQ(next, rows);
        }
    }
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
            WorkerSlots[k]->channel.Stop();
            RemoveWorker(k);
        }
    }
};

// Rows of a pattern no shifted or missed row matches, with padding bytes
// copied as the rest: a frame large enough for every thread to take a share.
TEST(IdleWorkerCopy, WorkersAndHostCopyEveryByteOfTheImage) {
    constexpr int32_t LineBytes = 4096 + 24;
    const int threads = WorkerCount + 1;
    const int32_t rows = static_cast<int32_t>(threads * MinShareBytes / LineBytes) + 37;
    ASSERT_EQ(SharesFor(rows, LineBytes, threads), threads);
    const size_t bytes = static_cast<size_t>(rows) * LineBytes;
    std::vector<uint8_t> source(bytes);
    for (size_t i = 0; i < bytes; ++i) {
        source[i] = static_cast<uint8_t>(i * 131 + i / LineBytes * 7 + 1);
    }
    // A byte on either side of the image must stay as it was.
    std::vector<uint8_t> destination(bytes + 2, 0xEE);

    RunningWorkers workers;
    ASSERT_TRUE(WorkersRunning());
    CopyImageWithIdleWorkers(destination.data() + 1, source.data(), rows, LineBytes);
    EXPECT_EQ(destination.front(), 0xEE);
    EXPECT_EQ(destination.back(), 0xEE);
    size_t wrong = 0;
    for (size_t i = 0; i < bytes; ++i) {
        wrong += destination[i + 1] != source[i];
    }
    EXPECT_EQ(wrong, 0u) << "bytes not copied or copied from elsewhere";

    // The workers are idle again: a second copy of other bytes completes too.
    for (uint8_t& b : source) {
        b = static_cast<uint8_t>(~b);
    }
    CopyImageWithIdleWorkers(destination.data() + 1, source.data(), rows, LineBytes);
    EXPECT_TRUE(std::equal(source.begin(), source.end(), destination.begin() + 1));
}

}  // namespace
