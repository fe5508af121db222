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
#include <gtest/gtest.h>
#include <windows.h>
// windows.h first: Toolhelp builds on its types.
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Room for the deepest test: the parallel step and the stand-in host run here.
constexpr SIZE_T TestThreadStack = 16 * 1024 * 1024;
// How long the threads that ended the tests' own may take to finish.
constexpr DWORD ThreadEndPatienceMs = 60 * 1000;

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
    const std::vector<DWORD> before = OtherThreads();
    Arguments args{argc, argv, 1};
    const HANDLE tests = CreateThread(nullptr, TestThreadStack, &RunTests, &args,
                                      STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (tests == nullptr) {
        std::printf("test main: cannot start the test thread (error %lu)\n", GetLastError());
        return 1;
    }
    WaitForSingleObject(tests, INFINITE);
    CloseHandle(tests);
    if (!AwaitNewThreads(before)) {
        return 1;
    }
    return args.result;
}
