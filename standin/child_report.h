// Child processes that report what a fatal error would have shown: the child
// replaces the MessageBoxA and ExitProcess imports of the code under test by
// recorders that write to a report file, the test process starts the child,
// waits for it and reads the report back.
//
// Report lines: "main-thread <id>", "step <name>", "box text=<hex>
// caption=<hex> style=<hex> owner=<hex> thread=<id>", "exit <code>",
// "no-fatal" when the child's work ran to its end, "error <why>", and any
// line of a child's own.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace standin {

// Exit codes of a reporting child's own: its work ran to its end without the
// code under test ending the process, or the child could not do it.
constexpr DWORD ChildNoFatalExit = 3;
constexpr DWORD ChildErrorExit = 4;

// --- In the child ---

// Creates the report file (the first argument RunReportingChild gives the
// child) and notes the calling thread as the main one; false on failure.
bool OpenReport(const char* path);
void ReportLine(const std::string& line);
void ReportStep(const std::string& step);

// Points the module's MessageBoxA and ExitProcess imports at the recorders.
// For code linked into the child itself, pass the child's own module. Reports
// and returns false when the module imports either of them from elsewhere or
// not by name.
bool InstallFatalRecorders(HMODULE module);

// The child's own ends; they bypass any patched import slot.
[[noreturn]] void ReportDone(UINT exitCode = ChildNoFatalExit);
[[noreturn]] void ReportError(const std::string& why);

// --- In the test process ---

struct FatalRun {
    bool started = false;   // CreateProcessA succeeded
    bool timedOut = false;  // killed after the time-out
    DWORD exitCode = 0;     // of the child process
    bool boxShown = false;  // the code under test called MessageBoxA
    int boxCount = 0;
    std::string text;     // raw bytes of the (first) box's text
    std::string caption;  // raw bytes of its caption
    uint32_t style = 0;
    HWND owner = nullptr;
    bool boxOnMainThread = false;  // shown from the thread that opened the report
    bool exitRecorded = false;     // the code under test called ExitProcess
    uint32_t recordedExitCode = 0;
    bool noFatal = false;  // the child reported its work done
    std::string lastStep;  // last step the child began
    std::string error;     // the child's own complaint (bad arguments, load failure)
    std::string report;    // the whole report file
};

// Runs exePath with a fresh report file's path as its first argument, then
// args; kills it after timeoutMs and reads back what it reported.
FatalRun RunReportingChild(const std::string& exePath, const std::vector<std::string>& args,
                           DWORD timeoutMs);

}  // namespace standin
