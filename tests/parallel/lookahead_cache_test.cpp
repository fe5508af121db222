// The look-ahead cache: lookup, clearing and the once-only sizing of its blocks.
#include "parallel/lookahead_cache.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// Checks the look-ahead cache through its one global, Lookahead, which the fixture puts back to an
// empty state before and after each of its tests so that no frame number or block leaks between
// them. Worker k, counted from 1, owns one entry with a front and a back block, and entries past
// the first WorkerCount - 1 are unused. PrepareBuffers sizes the blocks, FindCachedFrame looks a
// frame up by number, and ClearCachedFrames drops the numbers while the memory stays. The last two
// tests need no fixture: they check the size arithmetic with plain numbers.
class LookaheadCacheTest : public testing::Test {
  protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        for (LookaheadEntry& entry : Lookahead.entries) {
            entry.frame = -1;
            entry.front.Reserve(0);
            entry.back.Reserve(0);
        }
        // PrepareBuffers does its work only while this is set, so without it the blocks just
        // released would stay empty in later tests.
        Lookahead.blocksPending = true;
    }
};

TEST_F(LookaheadCacheTest, EachWorkersFrameIsFoundInItsOwnEntry) {
    for (int k = 1; k < WorkerCount; ++k) {
        EntryOfWorker(k).frame = 100 + k;
    }
    for (int k = 1; k < WorkerCount; ++k) {
        EXPECT_EQ(FindCachedFrame(100 + k), &EntryOfWorker(k));
    }
    EXPECT_EQ(FindCachedFrame(99), nullptr);
}

TEST_F(LookaheadCacheTest, UnusedEntriesAreNeverSearched) {
    // With every slot in use this loop has no turns, and the lookup then just misses in an empty
    // cache.
    for (int e = WorkerCount - 1; e < LookaheadSlots; ++e) {
        Lookahead.entries[e].frame = 42;
    }
    EXPECT_EQ(FindCachedFrame(42), nullptr);
}

TEST_F(LookaheadCacheTest, AnEmptyEntryMatchesNoFrame) {
    // After Reset each entry holds -1, so comparing frame numbers alone would report a hit here.
    EXPECT_EQ(FindCachedFrame(-1), nullptr);
}

#if BRENNIK_WORKER_COUNT >= 3  // needs two look-ahead entries
TEST_F(LookaheadCacheTest, FirstEqualEntryWins) {
    EntryOfWorker(1).frame = 7;
    EntryOfWorker(2).frame = 7;
    EXPECT_EQ(FindCachedFrame(7), &EntryOfWorker(1));
}
#endif

TEST_F(LookaheadCacheTest, ClearingEmptiesFrameNumbersOnly) {
    PrepareBuffers(10, 64);
    for (int k = 1; k < WorkerCount; ++k) {
        LookaheadEntry& entry = EntryOfWorker(k);
        entry.frame = k;
        // Sizes that differ per worker would show an entry overwritten with another's values, not
        // just one set to zero.
        entry.width = 11 + k;
        entry.height = 21 + k;
    }
    uint8_t* const block = EntryOfWorker(1).front.get();
    // When WorkerCount - 1 equals LookaheadSlots, the last slot belongs to a worker and must be
    // cleared like the others, so the check is skipped.
    const bool unusedEntry = WorkerCount - 1 < LookaheadSlots;
    if (unusedEntry) {
        Lookahead.entries[LookaheadSlots - 1].frame = 5;  // outside the used entries: left alone
    }
    ClearCachedFrames();
    for (int k = 1; k < WorkerCount; ++k) {
        const LookaheadEntry& entry = EntryOfWorker(k);
        EXPECT_TRUE(entry.Empty());
        EXPECT_EQ(entry.width, 11 + k);
        EXPECT_EQ(entry.height, 21 + k);
    }
    EXPECT_EQ(EntryOfWorker(1).front.get(), block);
    if (unusedEntry) {
        EXPECT_EQ(Lookahead.entries[LookaheadSlots - 1].frame, 5);
    }
}

TEST_F(LookaheadCacheTest, PrepareSizesEveryUsedPairOnceAndOnlyOnce) {
    PrepareBuffers(100, 256);
    EXPECT_FALSE(Lookahead.blocksPending);
    // Eight rows beyond the height given: 108 x 256 = 27648 bytes for each block.
    const uint32_t expected = (100 + 8) * 256;
    for (int e = 0; e < LookaheadSlots; ++e) {
        const bool used = e < WorkerCount - 1;
        EXPECT_EQ(Lookahead.entries[e].front.size(), used ? expected : 0u) << "entry " << e;
        EXPECT_EQ(Lookahead.entries[e].back.size(), used ? expected : 0u) << "entry " << e;
        EXPECT_EQ(Lookahead.entries[e].front.valid(), used);
    }
    uint8_t* const first = EntryOfWorker(1).front.get();
    // The mark would reveal a block released and committed again at the same address, which
    // comparing pointers cannot.
    first[0] = 0x5A;
    PrepareBuffers(2000, 8000);  // a later call changes nothing
    EXPECT_EQ(EntryOfWorker(1).front.get(), first);
    EXPECT_EQ(EntryOfWorker(1).front.size(), expected);
    EXPECT_EQ(first[0], 0x5A);
}

// Either block of any used pair missing leaves the cache without blocks, as
// when a commit fails for one block and not the other.
TEST_F(LookaheadCacheTest, EveryPairHeldOnlyWithBothBlocksOfEveryUsedEntry) {
    EXPECT_FALSE(EveryPairHeld());
    PrepareBuffers(8, 64);
    EXPECT_TRUE(EveryPairHeld());
    for (int k = 1; k < WorkerCount; ++k) {
        for (bool front : {true, false}) {
            SCOPED_TRACE(std::string(front ? "front" : "back") + " block of worker " +
                         std::to_string(k));
            LookaheadEntry& entry = EntryOfWorker(k);
            (front ? entry.front : entry.back).Reserve(0);
            EXPECT_FALSE(EveryPairHeld());
            (front ? entry.front : entry.back).Reserve(BlockBytesFor(8, 64));
            // Restored before the next turn, so exactly one block is missing at a time.
            EXPECT_TRUE(EveryPairHeld());
        }
    }
}

TEST_F(LookaheadCacheTest, SizeOfZeroLeavesEveryPairEmptyAndStillClearsPending) {
    // -8 + 8 gives zero rows, hence no bytes; the pending flag still drops, so later calls do not
    // try again.
    PrepareBuffers(-8, 256);
    EXPECT_FALSE(Lookahead.blocksPending);
    for (int k = 1; k < WorkerCount; ++k) {
        EXPECT_EQ(EntryOfWorker(k).front.get(), nullptr);
        EXPECT_EQ(EntryOfWorker(k).back.size(), 0u);
    }
}

TEST(BlockBytesFor, SizesThatCannotBeHeldGiveNoBlock) {
    struct Case {
        int32_t maxHeight, lineBytes;
        uint32_t expected;
    };
    // The last two rows sit on either side of the limit: 65536 x 65536 is 2^32, which would wrap
    // to 0, while 65535 x 65536 = 0xFFFF0000 still fits.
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
    // The image needs (rows + 4) x lineBytes bytes: 104 rows of 64 take 6912, the whole block, and
    // 100 rows of 67 take 6968, too many. Arithmetic alone would accept -1 rows (192 bytes) and
    // empty rows (0 bytes), so both must be refused separately.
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
