// What a step keeps of the host's call, and the comparison every would-be hit
// makes: each byte of the FrameProcInfo a body can see that does not differ
// per frame by design, each value entry in use and each byte of a flagged data
// block, and nothing else. What a step keeps lies in the file's own record,
// which no test can name: each test keeps what it then compares, so none
// depends on what an earlier one kept.
#include "parallel/step_inputs.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <vector>

namespace {

struct HostCall {
    FilterTable table{};
    FrameProcInfo info{};
    int32_t valuesA[100] = {};
    int32_t valuesB[100] = {};
    std::vector<uint8_t> block = std::vector<uint8_t>(256, 0x3C);
    std::vector<uint8_t> otherBlock;

    HostCall() {
        table.Flags = FlagDataBlock;
        table.ValueCountA = 16;
        table.ValueCountB = 8;
        table.ValuesA = valuesA;
        table.ValuesB = valuesB;
        table.DataBlock = block.data();
        table.DataBlockSize = 64;
        for (int i = 0; i < 100; ++i) {
            valuesA[i] = 3 * i + 1;
            valuesB[i] = 5 * i + 2;
        }
        info.Width = 24;
        info.Height = 8;
        info.MaxWidth = 32;
        info.MaxHeight = 10;
        info.FrameCount = 50;
        info.LineBytes = 104;
        info.HostHandle = 0x4057'0001;
        info.Frame = 7;
    }
    bool Same() const { return SameStepInputs(table, info); }
};

TEST(StepInputs, EveryChangeABodyCanSeeIsADifference) {
    struct Change {
        const char* what;
        std::function<void(HostCall&)> apply;
        bool differs;
    };
    const Change changes[] = {
        {"nothing", [](HostCall&) {}, false},
        {"the frame number", [](HostCall& c) { ++c.info.Frame; }, false},
        {"the image pointers", [](HostCall& c) { c.info.Image += 4; }, false},
        {"the work image pointer", [](HostCall& c) { c.info.WorkImage += 4; }, false},
        // A frame's size may differ from the next frame's by design.
        {"Width", [](HostCall& c) { --c.info.Width; }, false},
        {"Height", [](HostCall& c) { --c.info.Height; }, false},
        {"the first opaque byte", [](HostCall& c) { c.info.Opaque0[0] ^= 1; }, true},
        {"an opaque byte after FrameCount", [](HostCall& c) { c.info.Opaque36[23] ^= 1; }, true},
        {"an opaque byte after HostHandle", [](HostCall& c) { c.info.Opaque64[0] ^= 1; }, true},
        {"the last opaque byte", [](HostCall& c) { c.info.Opaque72[31] ^= 1; }, true},
        {"MaxWidth", [](HostCall& c) { ++c.info.MaxWidth; }, true},
        {"MaxHeight", [](HostCall& c) { ++c.info.MaxHeight; }, true},
        {"FrameCount", [](HostCall& c) { ++c.info.FrameCount; }, true},
        {"LineBytes", [](HostCall& c) { c.info.LineBytes += 4; }, true},
        {"HostHandle", [](HostCall& c) { ++c.info.HostHandle; }, true},
        {"the last ValuesA entry in use", [](HostCall& c) { ++c.valuesA[15]; }, true},
        {"a ValuesA entry past the count", [](HostCall& c) { ++c.valuesA[16]; }, false},
        {"the last ValuesB entry in use", [](HostCall& c) { ++c.valuesB[7]; }, true},
        {"a ValuesB entry past the count", [](HostCall& c) { ++c.valuesB[8]; }, false},
        {"ValueCountA", [](HostCall& c) { --c.table.ValueCountA; }, true},
        {"ValueCountB", [](HostCall& c) { ++c.table.ValueCountB; }, true},
        {"the last block byte", [](HostCall& c) { c.block[63] ^= 1; }, true},
        {"a byte past the block's size", [](HostCall& c) { c.block[64] ^= 1; }, false},
        {"DataBlockSize", [](HostCall& c) { c.table.DataBlockSize = 65; }, true},
        {"the data-block flag", [](HostCall& c) { c.table.Flags &= ~FlagDataBlock; }, true},
        {"a block the same bytes elsewhere",
         [](HostCall& c) {
             c.otherBlock = c.block;
             c.table.DataBlock = c.otherBlock.data();
         },
         false},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        HostCall call;
        ASSERT_TRUE(KeepStepInputs(call.table, call.info));
        EXPECT_TRUE(call.Same());
        change.apply(call);
        EXPECT_EQ(call.Same(), !change.differs);
    }
}

TEST(StepInputs, WithoutTheFlagTheBlockIsNotCompared) {
    HostCall call;
    call.table.Flags = 0;
    ASSERT_TRUE(KeepStepInputs(call.table, call.info));
    call.block[0] ^= 0xFF;
    call.table.DataBlockSize = 200;
    EXPECT_TRUE(call.Same());
}

// The block's copy grows with DataBlockSize and keeps matching exactly the
// block of the latest step, whatever size came before.
TEST(StepInputs, BlockOfAnySizeIsKeptWhole) {
    HostCall call;
    // Past one page and past 64 KiB too, then smaller again.
    for (int32_t size : {16, 256, 64, 1, 5000, 70000, 4097, 20}) {
        SCOPED_TRACE(size);
        call.table.DataBlockSize = size;
        call.block.assign(static_cast<size_t>(size < 256 ? 256 : size), static_cast<uint8_t>(size));
        call.table.DataBlock = call.block.data();
        ASSERT_TRUE(KeepStepInputs(call.table, call.info));
        EXPECT_TRUE(call.Same());
        call.block[size - 1] ^= 0x80;
        EXPECT_FALSE(call.Same());
        call.block[size - 1] ^= 0x80;
    }
}

// Each array is read up to its own count and no further: here ValuesB ends
// where an inaccessible page begins, with ValuesA's count far above its own.
TEST(StepInputs, EachValueArrayIsReadUpToItsOwnCount) {
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    const DWORD page = system.dwPageSize;
    auto* pages = static_cast<uint8_t*>(
        VirtualAlloc(nullptr, 2 * page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(pages, nullptr);
    DWORD old = 0;
    ASSERT_TRUE(VirtualProtect(pages + page, page, PAGE_NOACCESS, &old));
    HostCall call;
    call.table.ValueCountA = 100;
    call.table.ValueCountB = 8;
    auto* valuesB = reinterpret_cast<int32_t*>(pages + page) - 8;
    for (int i = 0; i < 8; ++i) {
        valuesB[i] = 11 * i;
    }
    call.table.ValuesB = valuesB;
    EXPECT_TRUE(KeepStepInputs(call.table, call.info));
    EXPECT_TRUE(call.Same());
    valuesB[7] ^= 1;
    EXPECT_FALSE(call.Same());
    VirtualFree(pages, 0, MEM_RELEASE);
}

// Counts the value stores cannot take are not kept, and what an earlier step
// kept no longer matches either: nothing computed ahead may then be served.
TEST(StepInputs, InputsThatCannotBeKeptLeaveNothingThatMatches) {
    for (int32_t count : {-1, 101}) {
        SCOPED_TRACE(count);
        HostCall kept;
        ASSERT_TRUE(KeepStepInputs(kept.table, kept.info));
        ASSERT_TRUE(kept.Same());
        HostCall call;
        call.table.ValueCountA = count;
        EXPECT_FALSE(KeepStepInputs(call.table, call.info));
        EXPECT_FALSE(call.Same());
        EXPECT_FALSE(kept.Same()) << "the earlier step's inputs";
    }
}

}  // namespace
