// A test program whose tests end the ways that must stop a test run, for the
// test of the run-to-end wrapper (run_to_end_test.sh), each chosen with
// --gtest_filter: the test main's limit or a watchdog must end the first two
// with a failure, the test main must fail the third after its patience. The
// fourth passes at once: the test the test main's fault switch is tried on.
#include <gtest/gtest.h>
#include <windows.h>

#include "tests/fixture/watchdog.h"

namespace {

DWORD WINAPI SleepForEver(void*) {
    Sleep(INFINITE);
    return 0;
}

TEST(Hanging, WaitsForEver) {
    Sleep(INFINITE);
}

TEST(Hanging, WaitsForEverUnderAWatchdog) {
    const fixture::Watchdog watchdog(2000, "the wait for ever");
    Sleep(INFINITE);
}

TEST(Hanging, LeavesAThreadRunning) {
    const HANDLE thread = CreateThread(nullptr, 0, &SleepForEver, nullptr, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    CloseHandle(thread);
}

// The test main runs the tests on a thread of its own with room for the
// deepest test (the main thread has a megabyte or two).
TEST(Hanging, RunsOnTheTestMainsLargeStack) {
    MEMORY_BASIC_INFORMATION stack{};
    ASSERT_NE(VirtualQuery(&stack, &stack, sizeof stack), 0u);
    uintptr_t top = 0;  // the thread's StackBase, word 1 of its information block
    __asm__("movl %%fs:4, %0" : "=r"(top));
    const size_t reserved = top - reinterpret_cast<uintptr_t>(stack.AllocationBase);
    EXPECT_GE(reserved, size_t{16} << 20);
}

}  // namespace
