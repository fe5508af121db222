// Page blocks: committed from the system, zero-filled, replaced or given back.
#include <gtest/gtest.h>
#include <windows.h>

#include "base/owners.h"

namespace {

// VirtualQuery does not read the memory, so an address that has been given back can be asked about
// too. Should the query fail, State stays 0, which is neither MEM_COMMIT nor MEM_FREE.
DWORD StateOf(const void* address) {
    MEMORY_BASIC_INFORMATION info = {};
    VirtualQuery(address, &info, sizeof info);
    return info.State;
}

bool AllZero(const uint8_t* p, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
        if (p[i] != 0) {
            return false;
        }
    }
    return true;
}

TEST(PageBuffer, CommitGivesZeroFilledPageMemory) {
    PageBuffer buffer;
    buffer.Commit(10000);
    ASSERT_NE(buffer.get(), nullptr);
    EXPECT_EQ(buffer.size(), 10000u);
    EXPECT_EQ(StateOf(buffer.get()), static_cast<DWORD>(MEM_COMMIT));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(buffer.get()) % 4096, 0u) << "not a page block";
    EXPECT_TRUE(AllZero(buffer.get(), buffer.size()));
}

TEST(PageBuffer, SameSizeKeepsTheBlockAndZeroFillsIt) {
    PageBuffer buffer;
    buffer.Commit(5000);
    uint8_t* const first = buffer.get();
    memset(first, 0xAB, 5000);
    buffer.Commit(5000);
    EXPECT_EQ(buffer.get(), first);
    EXPECT_TRUE(AllZero(buffer.get(), 5000));
}

TEST(PageBuffer, OtherSizeReplacesTheBlockAndGivesTheOldOneBack) {
    PageBuffer buffer;
    buffer.Commit(5000);
    uint8_t* const first = buffer.get();
    buffer.Commit(70000);
    ASSERT_NE(buffer.get(), nullptr);
    EXPECT_EQ(buffer.size(), 70000u);
    MEMORY_BASIC_INFORMATION info = {};
    VirtualQuery(buffer.get(), &info, sizeof info);
    EXPECT_GE(info.RegionSize, 70000u) << "the block is not the new size";
    if (buffer.get() != first) {
        EXPECT_EQ(StateOf(first), static_cast<DWORD>(MEM_FREE));
    }
    EXPECT_TRUE(AllZero(buffer.get(), 70000));
}

TEST(PageBuffer, ZeroSizeFreesAndEmpties) {
    PageBuffer buffer;
    buffer.Commit(5000);
    uint8_t* const first = buffer.get();
    buffer.Commit(0);
    EXPECT_EQ(buffer.get(), nullptr);
    EXPECT_EQ(buffer.size(), 0u);
    EXPECT_EQ(StateOf(first), static_cast<DWORD>(MEM_FREE));
    buffer.Commit(0);  // an empty buffer stays empty
    EXPECT_EQ(buffer.get(), nullptr);
}

TEST(PageBuffer, DestructionGivesTheBlockBack) {
    uint8_t* address;
    {
        PageBuffer buffer;
        buffer.Commit(12345);
        address = buffer.get();
        ASSERT_EQ(StateOf(address), static_cast<DWORD>(MEM_COMMIT));
    }
    EXPECT_EQ(StateOf(address), static_cast<DWORD>(MEM_FREE));
}

TEST(PageBuffer, FailedCommitLeavesNoBlockAndNoSize) {
    PageBuffer buffer;
    buffer.Commit(4096);
    buffer.Commit(0xFFFFF000u);  // more than a 32-bit process can commit
    EXPECT_EQ(buffer.get(), nullptr);
    EXPECT_EQ(buffer.size(), 0u);
    buffer.Commit(0);  // and nothing is touched afterwards
    EXPECT_EQ(buffer.get(), nullptr);
}

}  // namespace
