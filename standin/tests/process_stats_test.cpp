// The leak counters and the path helpers other tests build on.
#include "standin/process_stats.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <thread>

#include "standin/paths.h"
#include "standin/temp_folder.h"

namespace {

// Takes a baseline of memory, handles and threads, acquires one of each, and checks that the
// counters rise and that the thread and memory counts come back after release. The second test
// checks that the path helpers agree with each other and that a temporary folder vanishes with its
// owner.
TEST(ProcessStats, CountersSeeWhatTheProcessTakes) {
    const size_t committed = standin::CommittedPrivateBytes();
    const uint32_t handles = standin::OpenHandleCount();
    const uint32_t threads = standin::ThreadCount();
    void* block = VirtualAlloc(nullptr, 1 << 20, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::atomic<bool> started{false};
    std::thread t([&] {
        started = true;
        WaitForSingleObject(event, INFINITE);
    });
    // The flag is set inside the new thread, so past this loop the thread exists; it then blocks
    // on the event and stays countable until SetEvent.
    while (!started) {
        Sleep(1);
    }
    const size_t withBlock = standin::CommittedPrivateBytes();
    EXPECT_GE(withBlock, committed + (1 << 20));
    EXPECT_GT(standin::OpenHandleCount(), handles);
    EXPECT_EQ(standin::ThreadCount(), threads + 1);
    SetEvent(event);
    t.join();
    CloseHandle(event);
    EXPECT_EQ(standin::ThreadCount(), threads);
    VirtualFree(block, 0, MEM_RELEASE);
    // Compared with the reading taken while the block was held: freeing it must give back at least
    // its 1048576 bytes.
    EXPECT_LE(standin::CommittedPrivateBytes() + (1 << 20), withBlock);
}

TEST(Paths, BuildTreeAndTemporaryDirectories) {
    EXPECT_EQ(standin::BuildPath("bin"), standin::ExeDirectory());
    EXPECT_EQ(standin::BuildPath("rig/w2/tarvex.dll"), standin::RigPath(2, "tarvex.dll"));
    std::string copied;
    std::string dir;
    {
        const standin::TempFolder temp;
        dir = temp.Path();
        copied =
            temp.Copy(standin::BuildPath("standin-fixtures/standin_fixture.dll"), "tarvex.dll");
        EXPECT_EQ(copied, temp.File("tarvex.dll"));
        EXPECT_TRUE(standin::FileExists(copied));
    }
    EXPECT_FALSE(standin::FileExists(copied));
    EXPECT_EQ(GetFileAttributesA(dir.c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
