// The look-ahead cache: finding a frame of the window, freeing and dropping
// its slots, and the once-only sizing of their blocks.
#include "parallel/lookahead_cache.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "tests/fixture/global_guard.h"

namespace {

using State = LookaheadSlot::State;

class LookaheadCacheTest : public testing::Test {
  protected:
    // Every test begins with the cache as the module starts with it and
    // gives back the blocks it committed.
    fixture::RestoreGlobals globals{Lookahead};
    static LookaheadSlot& Slot(int i) { return Lookahead.slots[i]; }
    static void Hold(int i, int32_t frame, State state) {
        Slot(i).frame = frame;
        Slot(i).state = state;
    }
};

TEST(WindowFrames, EveryBuildHasRoomForItsWindow) {
    EXPECT_EQ(WindowFramesFor(2), 3);
    EXPECT_EQ(WindowFramesFor(8), 12);
    EXPECT_EQ(UsedSlots, WindowFramesFor(WorkerCount) + 1) << "and a slot to hand out the next in";
    EXPECT_LE(UsedSlots, LookaheadSlots);
}

TEST_F(LookaheadCacheTest, FindsComputingAndReadyFramesButNoDroppedOne) {
    Hold(0, 7, State::Computing);
    Hold(1, 8, State::Ready);
    Hold(2, 9, State::Computing);
    Slot(2).dropped = true;
    EXPECT_EQ(FindFrame(7), &Slot(0));
    EXPECT_EQ(FindFrame(8), &Slot(1));
    EXPECT_EQ(FindFrame(9), nullptr) << "dropped";
    EXPECT_EQ(FindFrame(-1), nullptr) << "a free slot holds no frame";
    EXPECT_EQ(FreeSlot(), UsedSlots > 3 ? &Slot(3) : nullptr);
}

TEST_F(LookaheadCacheTest, UnusedSlotsAreNeverSearchedNorHandedOut) {
    for (int i = 0; i < UsedSlots; ++i) {
        Hold(i, 100 + i, State::Ready);
    }
    for (int i = UsedSlots; i < LookaheadSlots; ++i) {
        Hold(i, 42, State::Free);
    }
    if (UsedSlots < LookaheadSlots) {
        Hold(UsedSlots, 42, State::Ready);
    }
    EXPECT_EQ(FindFrame(42), nullptr);
    EXPECT_EQ(FreeSlot(), nullptr);
}

TEST_F(LookaheadCacheTest, DroppingFreesReadyFramesAndMarksThoseInFlight) {
    PrepareBuffers(10, 64);
    uint8_t* const block = Slot(0).front.get();
    Hold(0, 3, State::Ready);
    Hold(1, 4, State::Computing);
    Hold(2, 5, State::Ready);
    Lookahead.open = true;
    DropFramesBefore(5);
    EXPECT_EQ(Slot(0).state, State::Free);
    EXPECT_EQ(Slot(1).state, State::Computing) << "its worker still writes its blocks";
    EXPECT_TRUE(Slot(1).dropped);
    EXPECT_EQ(Slot(2).state, State::Ready);
    EXPECT_TRUE(Lookahead.open);
    DropWindow();
    EXPECT_FALSE(Lookahead.open);
    EXPECT_EQ(Slot(2).state, State::Free);
    EXPECT_EQ(Slot(2).frame, -1);
    EXPECT_EQ(Slot(0).front.get(), block) << "the blocks stay";
}

TEST_F(LookaheadCacheTest, PrepareSizesEveryUsedPairOnceAndOnlyOnce) {
    PrepareBuffers(100, 256);
    EXPECT_FALSE(Lookahead.blocksPending);
    const uint32_t expected = (100 + 8) * 256;
    for (int i = 0; i < LookaheadSlots; ++i) {
        const bool used = i < UsedSlots;
        EXPECT_EQ(Slot(i).front.size(), used ? expected : 0u) << "slot " << i;
        EXPECT_EQ(Slot(i).back.size(), used ? expected : 0u) << "slot " << i;
        EXPECT_EQ(Slot(i).front.valid(), used);
    }
    uint8_t* const first = Slot(0).front.get();
    first[0] = 0x5A;
    PrepareBuffers(2000, 8000);  // a later call changes nothing
    EXPECT_EQ(Slot(0).front.get(), first);
    EXPECT_EQ(Slot(0).front.size(), expected);
    EXPECT_EQ(first[0], 0x5A);
}

// Either block of any used pair missing leaves the cache without blocks, as
// when a commit fails for one block and not the other.
TEST_F(LookaheadCacheTest, EveryPairHeldOnlyWithBothBlocksOfEveryUsedSlot) {
    EXPECT_FALSE(EveryPairHeld());
    PrepareBuffers(8, 64);
    EXPECT_TRUE(EveryPairHeld());
    for (int i = 0; i < UsedSlots; ++i) {
        for (bool front : {true, false}) {
            SCOPED_TRACE(std::string(front ? "front" : "back") + " block of slot " +
                         std::to_string(i));
            PageBuffer& block = front ? Slot(i).front : Slot(i).back;
            block.Commit(0);
            EXPECT_FALSE(EveryPairHeld());
            block.Commit(BlockBytesFor(8, 64));
            EXPECT_TRUE(EveryPairHeld());
        }
    }
}

TEST_F(LookaheadCacheTest, SizeOfZeroLeavesEveryPairEmptyAndStillClearsPending) {
    PrepareBuffers(-8, 256);
    EXPECT_FALSE(Lookahead.blocksPending);
    for (int i = 0; i < UsedSlots; ++i) {
        EXPECT_EQ(Slot(i).front.get(), nullptr);
        EXPECT_EQ(Slot(i).back.size(), 0u);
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
