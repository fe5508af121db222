// The look-ahead cache: lookup, clearing and the once-only sizing of its blocks.
#include "parallel/lookahead_cache.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

class LookaheadCacheTest : public testing::Test {
  protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        for (int e = 0; e < LookaheadSlots; ++e) {
            CachedFrames[e] = -1;
            FrontBuffers[e].Reserve(0);
            BackBuffers[e].Reserve(0);
        }
        BuffersPending = true;
    }
};

TEST_F(LookaheadCacheTest, EntryNumbersCountFromOneAndEqualTheWorker) {
    for (int e = 0; e < WorkerCount - 1; ++e) {
        CachedFrames[e] = 100 + e;
    }
    for (int e = 0; e < WorkerCount - 1; ++e) {
        EXPECT_EQ(FindCachedFrame(100 + e), e + 1);
    }
    EXPECT_EQ(FindCachedFrame(99), -1);
}

TEST_F(LookaheadCacheTest, UnusedEntriesAreNeverSearched) {
    for (int e = WorkerCount - 1; e < LookaheadSlots; ++e) {
        CachedFrames[e] = 42;
    }
    EXPECT_EQ(FindCachedFrame(42), -1);
}

#if BRENNIK_WORKER_COUNT >= 3  // needs two look-ahead entries
TEST_F(LookaheadCacheTest, FirstEqualEntryWins) {
    CachedFrames[0] = 7;
    CachedFrames[1] = 7;
    EXPECT_EQ(FindCachedFrame(7), 1);
}
#endif

TEST_F(LookaheadCacheTest, ClearingEmptiesFrameNumbersOnly) {
    PrepareBuffers(10, 64);
    for (int e = 0; e < WorkerCount - 1; ++e) {
        CachedFrames[e] = e;
        FrameWidths[e + 1] = 11 + e;
        FrameHeights[e + 1] = 21 + e;
    }
    uint8_t* const block = FrontBuffers[0].get();
    CachedFrames[LookaheadSlots - 1] = 5;  // outside the used entries: left alone
    ClearCachedFrames();
    for (int e = 0; e < WorkerCount - 1; ++e) {
        EXPECT_EQ(CachedFrames[e], -1);
        EXPECT_EQ(FrameWidths[e + 1], 11 + e);
        EXPECT_EQ(FrameHeights[e + 1], 21 + e);
    }
    EXPECT_EQ(FrontBuffers[0].get(), block);
    EXPECT_EQ(CachedFrames[LookaheadSlots - 1], 5);
}

TEST_F(LookaheadCacheTest, PrepareSizesEveryUsedPairOnceAndOnlyOnce) {
    PrepareBuffers(100, 256);
    EXPECT_FALSE(BuffersPending);
    const uint32_t expected = (100 + 8) * 256;
    for (int e = 0; e < LookaheadSlots; ++e) {
        const bool used = e < WorkerCount - 1;
        EXPECT_EQ(FrontBuffers[e].size(), used ? expected : 0u) << "entry " << e;
        EXPECT_EQ(BackBuffers[e].size(), used ? expected : 0u) << "entry " << e;
        EXPECT_EQ(FrontBuffers[e].get() != nullptr, used);
    }
    uint8_t* const first = FrontBuffers[0].get();
    first[0] = 0x5A;
    PrepareBuffers(2000, 8000);  // a later call changes nothing
    EXPECT_EQ(FrontBuffers[0].get(), first);
    EXPECT_EQ(FrontBuffers[0].size(), expected);
    EXPECT_EQ(first[0], 0x5A);
}

TEST_F(LookaheadCacheTest, SizeOfZeroLeavesEveryPairEmptyAndStillClearsPending) {
    PrepareBuffers(-8, 256);
    EXPECT_FALSE(BuffersPending);
    for (int e = 0; e < WorkerCount - 1; ++e) {
        EXPECT_EQ(FrontBuffers[e].get(), nullptr);
        EXPECT_EQ(BackBuffers[e].size(), 0u);
    }
}

TEST(BlockBytesFor, SizesThatCannotBeHeldGiveNoBlock) {
    struct Case {
        int32_t maxHeight, lineBytes;
        uint32_t expected;
    };
    const Case cases[] = {
        {1080, 7680, 1088u * 7680u},
        {0, 4, 32},
        {-8, 4096, 0},             // no rows
        {-100, 4096, 0},           // negative rows
        {100, 0, 0},               // empty rows
        {100, -4096, 0},           // negative row length
        {INT_MAX, 4, 0},           // row count overflows 32 bits
        {0x7FFF0000, 0x10000, 0},  // product beyond 32 bits
        {65528, 65536, 0},         // exactly 2^32
        {65527, 65536, 0xFFFF0000u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BlockBytesFor(c.maxHeight, c.lineBytes), c.expected)
            << c.maxHeight << " x " << c.lineBytes;
    }
}

TEST(ImageFitsBlock, AnImageAtRowFourMustEndInsideTheBlock) {
    struct Case {
        int32_t rows, lineBytes;
        uint32_t blockBytes;
        bool fits;
    };
    const Case cases[] = {
        {100, 64, 108 * 64, true},   // MaxHeight rows with four to spare
        {104, 64, 108 * 64, true},   // exactly up to the end
        {105, 64, 108 * 64, false},  // one row too many
        {100, 67, 108 * 64, false},  // rows wider than the block was made for
        {0, 64, 4 * 64, true},
        {-1, 64, 108 * 64, false},
        {10, 0, 108 * 64, false},
        {10, 64, 0, false},  // no block at all
        {INT_MAX, INT_MAX, 0xFFFFFFFFu, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ImageFitsBlock(c.rows, c.lineBytes, c.blockBytes), c.fits)
            << c.rows << " rows of " << c.lineBytes << " in " << c.blockBytes;
    }
}

}  // namespace
