// The main of every GoogleTest program of the project.
//
// GoogleTest keeps its thread-local data on Windows (every SCOPED_TRACE uses
// it) with a watcher thread for each thread that touches it, blocked until
// that thread ends. Run on the main thread, that watcher is still alive when
// the process ends, and under Wine a process that ends while another of its
// threads still runs now and then dies after its last line (exit code 139,
// or "sendmsg: Socket operation on non-socket"). So the tests run on a thread
// of their own, and the process ends only once every thread that appeared
// since it started has ended too: the watchers then, and any thread a test
// left behind, which is a fault of that test and fails the program.
//
// Two more duties, so that a verdict never hangs on a fault nor takes the exit
// code on trust:
// - a hang fails the program within TestTimeLimitMs, well before CTest's own
//   limit, with a line that says so;
// - a crash ends the program at once with a line that says so (crash_end.h);
// - the program's very last output is ClosingLine with the result in it, and
//   the process then ends at once (no static destructors, no module detach
//   after it). Under Wine a crash at a process's end can still give exit code
//   0, so tools/run-to-end.sh passes a program only on that line: a crash
//   anywhere before it leaves it out.
#include <gtest/gtest.h>
#include <windows.h>

#include "crash_end.h"
// windows.h first: Toolhelp builds on its types.
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Room for the deepest test: the parallel step and the stand-in host run here.
constexpr SIZE_T TestThreadStack = 16 * 1024 * 1024;
// How long the threads that ended the tests' own may take to finish.
constexpr DWORD ThreadEndPatienceMs = 60 * 1000;
// The longest a program's tests may run (CTest runs one test per program):
// above the longest test's own watchdog (5 minutes), below CTest's limit.
// BRENNIK_TEST_TIME_LIMIT_S sets another, in seconds (the wrapper's own test
// shortens it to see a hang reported).
constexpr DWORD DefaultTestTimeLimitMs = 6 * 60 * 1000;

DWORD TestTimeLimitMs() {
    char text[16] = {};
    const DWORD length = GetEnvironmentVariableA("BRENNIK_TEST_TIME_LIMIT_S", text, sizeof text);
    const unsigned long seconds =
        length > 0 && length < sizeof text ? std::strtoul(text, nullptr, 10) : 0;
    return seconds > 0 && seconds < 24 * 60 * 60 ? static_cast<DWORD>(seconds * 1000)
                                                 : DefaultTestTimeLimitMs;
}
// The last line of every program, followed by its result.
constexpr char ClosingLine[] = "test main: ended with code";

// Set when the program only lists its tests: CTest parses that output, and
// the closing line has no place in it.
bool OnlyListing = false;

// Prints the closing line and ends the process there and then.
[[noreturn]] void EndWith(int result) {
    if (!OnlyListing) {
        std::printf("%s %d\n", ClosingLine, result);
    }
    std::fflush(stdout);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(result));
    ExitProcess(static_cast<UINT>(result));  // only if the first did not end it
}

std::vector<DWORD> OtherThreads() {
    std::vector<DWORD> ids;
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        return ids;
    }
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID == GetCurrentProcessId() &&
            entry.th32ThreadID != GetCurrentThreadId()) {
            ids.push_back(entry.th32ThreadID);
        }
    }
    CloseHandle(snapshot);
    return ids;
}

// Waits until every thread not in `before` has ended; false if one is still
// running after the patience.
bool AwaitNewThreads(const std::vector<DWORD>& before) {
    const DWORD deadline = GetTickCount() + ThreadEndPatienceMs;
    for (DWORD id : OtherThreads()) {
        if (std::find(before.begin(), before.end(), id) != before.end()) {
            continue;
        }
        const HANDLE thread = OpenThread(SYNCHRONIZE, FALSE, id);
        if (thread == nullptr) {
            continue;  // already gone
        }
        const DWORD now = GetTickCount();
        const DWORD left = static_cast<LONG>(deadline - now) > 0 ? deadline - now : 0;
        const bool ended = WaitForSingleObject(thread, left) == WAIT_OBJECT_0;
        CloseHandle(thread);
        if (!ended) {
            std::printf("test main: thread %lu still runs after the tests ended\n", id);
            std::fflush(stdout);
            return false;
        }
    }
    return true;
}

struct Arguments {
    int argc;
    char** argv;
    int result;
};

DWORD WINAPI RunTests(void* parameter) {
    auto* args = static_cast<Arguments*>(parameter);
    testing::InitGoogleTest(&args->argc, args->argv);
    args->result = RUN_ALL_TESTS();
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    testmain::EndAtOnceOnCrash();
    for (int i = 1; i < argc; ++i) {
        OnlyListing = OnlyListing || std::strcmp(argv[i], "--gtest_list_tests") == 0;
    }
    const std::vector<DWORD> before = OtherThreads();
    Arguments args{argc, argv, 1};
    const HANDLE tests = CreateThread(nullptr, TestThreadStack, &RunTests, &args,
                                      STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (tests == nullptr) {
        std::printf("test main: cannot start the test thread (error %lu)\n", GetLastError());
        EndWith(1);
    }
    const DWORD limit = TestTimeLimitMs();
    if (WaitForSingleObject(tests, limit) != WAIT_OBJECT_0) {
        std::printf("test main: FAILED: the tests still ran after %lu s: a hang\n", limit / 1000);
        EndWith(3);
    }
    CloseHandle(tests);
    EndWith(AwaitNewThreads(before) ? args.result : 1);
}
