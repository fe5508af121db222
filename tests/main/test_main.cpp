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
// - a hang fails the program within its time limit, with a line that names
//   the test that still ran and ends in ": a hang"; a thread still running
//   after the tests gets a line that ends in ": a thread left running".
//   tools/run-to-end.sh stops the rest of the test run on either line (one
//   such fault would otherwise cost every later test its limit);
// - a crash ends the program at once with a line that says so (crash_end.h);
// - the program's very last output is ClosingLine with the result in it, and
//   the process then ends at once (no static destructors, no module detach
//   after it). Under Wine a crash at a process's end can still give exit code
//   0, so tools/run-to-end.sh passes a program only on that line: a crash
//   anywhere before it leaves it out.
//
// BRENNIK_TEST_MAIN_FAULT puts one of those faults into any test program, to
// watch the whole run stop (tests/main/run_to_end_test.sh does): "hang" stops
// the first test for ever as it starts, "thread" leaves a thread running
// after the tests.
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
// How long the threads that ended the tests' own may take to finish: a thread
// ends within milliseconds of its last step even on a loaded machine, and a
// thread still running after this is a fault of the tests, not a slow end.
constexpr DWORD ThreadEndPatienceMs = 10 * 1000;
// The longest a program's tests may run (CTest runs one test per program):
// BRENNIK_TEST_LIMIT_S of the build (cmake/BrennikGoogleTest.cmake gives it
// with its reason), or BRENNIK_TEST_TIME_LIMIT_S in seconds, which
// tools/run-to-end.sh sets for every program from the same number.
constexpr DWORD DefaultTestTimeLimitMs = BRENNIK_TEST_LIMIT_S * 1000;

DWORD TestTimeLimitMs() {
    char text[16] = {};
    const DWORD length = GetEnvironmentVariableA("BRENNIK_TEST_TIME_LIMIT_S", text, sizeof text);
    const unsigned long seconds =
        length > 0 && length < sizeof text ? std::strtoul(text, nullptr, 10) : 0;
    return seconds > 0 && seconds < 24 * 60 * 60 ? static_cast<DWORD>(seconds * 1000)
                                                 : DefaultTestTimeLimitMs;
}

// The fault BRENNIK_TEST_MAIN_FAULT asks for.
enum class Fault { None, Hang, Thread };

Fault FaultAskedFor() {
    char text[16] = {};
    const DWORD length = GetEnvironmentVariableA("BRENNIK_TEST_MAIN_FAULT", text, sizeof text);
    if (length == 0 || length >= sizeof text) {
        return Fault::None;
    }
    return std::strcmp(text, "hang") == 0     ? Fault::Hang
           : std::strcmp(text, "thread") == 0 ? Fault::Thread
                                              : Fault::None;
}

DWORD WINAPI SleepForEver(void*) {
    Sleep(INFINITE);
    return 0;
}

// Keeps the name of the test that runs, for the line of a hang; and puts the
// asked-for fault in.
class TestWatch : public testing::EmptyTestEventListener {
  public:
    explicit TestWatch(Fault fault) : fault_(fault) { InitializeCriticalSection(&lock_); }

    void OnTestStart(const testing::TestInfo& test) override {
        EnterCriticalSection(&lock_);
        std::snprintf(running_, sizeof running_, "%s.%s", test.test_suite_name(), test.name());
        LeaveCriticalSection(&lock_);
        if (fault_ == Fault::Hang) {
            Sleep(INFINITE);
        }
    }
    void OnTestProgramEnd(const testing::UnitTest&) override {
        if (fault_ == Fault::Thread) {
            CloseHandle(CreateThread(nullptr, 0, &SleepForEver, nullptr, 0, nullptr));
        }
    }
    // The test that ran last, or "the tests" before the first.
    void Running(char* name, size_t size) {
        EnterCriticalSection(&lock_);
        std::snprintf(name, size, "%s", running_[0] != '\0' ? running_ : "the tests");
        LeaveCriticalSection(&lock_);
    }

  private:
    Fault fault_;
    CRITICAL_SECTION lock_;
    char running_[512] = {};
};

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
            std::printf(
                "test main: FAILED: thread %lu still runs %lu s after the tests ended: a thread "
                "left running\n",
                id, ThreadEndPatienceMs / 1000);
            std::fflush(stdout);
            return false;
        }
    }
    return true;
}

struct Arguments {
    int argc;
    char** argv;
    TestWatch* watch;  // owned by GoogleTest's listener list once it runs
    int result;
};

DWORD WINAPI RunTests(void* parameter) {
    auto* args = static_cast<Arguments*>(parameter);
    testing::InitGoogleTest(&args->argc, args->argv);
    testing::UnitTest::GetInstance()->listeners().Append(args->watch);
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
    auto* watch = new TestWatch(OnlyListing ? Fault::None : FaultAskedFor());
    Arguments args{argc, argv, watch, 1};
    const HANDLE tests = CreateThread(nullptr, TestThreadStack, &RunTests, &args,
                                      STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (tests == nullptr) {
        std::printf("test main: cannot start the test thread (error %lu)\n", GetLastError());
        EndWith(1);
    }
    const DWORD limit = TestTimeLimitMs();
    if (WaitForSingleObject(tests, limit) != WAIT_OBJECT_0) {
        char running[512];
        watch->Running(running, sizeof running);
        std::printf("test main: FAILED: %s still ran after %lu s: a hang\n", running, limit / 1000);
        EndWith(3);
    }
    CloseHandle(tests);
    EndWith(AwaitNewThreads(before) ? args.result : 1);
}
