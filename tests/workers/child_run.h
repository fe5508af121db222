// Running one of the workers' child processes and reading back what it
// reported: the message box a fatal error would have shown and the exit.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace workers_test {

struct ChildRun {
    bool started = false;
    bool timedOut = false;
    DWORD exitCode = 0;  // of the process
    int boxCount = 0;
    std::string text;  // first box: raw bytes
    std::string caption;
    uint32_t style = 0;
    uint32_t owner = 0;
    bool exitRecorded = false;  // the code under test called ExitProcess
    uint32_t recordedExitCode = 0;
    bool done = false;  // the scenario ran to its end without a fatal error
    std::string lastStep;
    std::string error;
    std::string report;  // the whole file, for failure messages
};

// Runs bin/<exe> with the report file as its first argument, then args.
ChildRun RunChild(const char* exe, const std::vector<std::string>& args);

// The texts the plug-in shows, as Shift-JIS bytes.
std::string PlainFatalText(int code);
std::string FatalTextWith(int code, const std::string& text);
// The loader's text for a module that did not load with the given error.
std::string LoaderText(const std::string& name, const std::string& path, DWORD error);

// MB_OK | MB_ICONHAND | MB_SYSTEMMODAL
constexpr uint32_t FatalStyle = 0x2010;

}  // namespace workers_test
