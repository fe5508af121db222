#include "crash_end.h"

#include <csignal>
#include <cstdio>

namespace testmain {
namespace {

[[noreturn]] void EndWithLine(const char* line, int length) {
    // WriteFile, not stdio: the thread may have died holding stdout's lock.
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line, static_cast<DWORD>(length), &written, nullptr);
    TerminateProcess(GetCurrentProcess(), CrashExitCode);
    ExitProcess(CrashExitCode);  // only if the first did not end it
}

LONG WINAPI ReportCrashAndEnd(EXCEPTION_POINTERS* exception) {
    char line[128];
    const int length = std::snprintf(
        line, sizeof line, "\ntest main: FAILED: exception 0x%08lX at %p: a crash\n",
        exception->ExceptionRecord->ExceptionCode, exception->ExceptionRecord->ExceptionAddress);
    EndWithLine(line, length);
}

// The C run time's abort() (its own checks, a thread-local slot it could not
// have, an uncaught C++ exception) would end the process with code 3 and no
// word of why.
void ReportAbortAndEnd(int) {
    static const char line[] = "\ntest main: FAILED: abort() was called: a crash\n";
    EndWithLine(line, sizeof line - 1);
}

}  // namespace

void EndAtOnceOnCrash() {
    // No debugger and no box even if the filter is replaced later.
    SetErrorMode(GetErrorMode() | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter(&ReportCrashAndEnd);
    std::signal(SIGABRT, &ReportAbortAndEnd);
}

}  // namespace testmain
