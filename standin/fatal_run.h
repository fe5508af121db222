// Running a module in a child process (fatal_child.exe) whose MessageBoxA and
// ExitProcess imports are replaced by recorders, to see what a fatal error
// would show and with which code it ends the process.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace standin {

// Exit codes of fatal_child.exe of its own: the scenario ran to its end
// without the module ending the process, or the child could not run it.
constexpr DWORD ChildNoFatalExit = 3;
constexpr DWORD ChildErrorExit = 4;

struct FatalRun {
    bool started = false;   // CreateProcessA succeeded
    bool timedOut = false;  // killed after the time-out
    DWORD exitCode = 0;     // of the child process
    bool boxShown = false;  // the module called MessageBoxA
    int boxCount = 0;
    std::string text;     // raw bytes of the (first) box's text
    std::string caption;  // raw bytes of its caption
    uint32_t style = 0;
    HWND owner = nullptr;
    bool boxOnMainThread = false;  // shown from the thread that ran the scenario
    bool exitRecorded = false;     // the module called ExitProcess
    uint32_t recordedExitCode = 0;
    bool noFatal = false;  // the scenario finished normally
    std::string lastStep;  // last scenario step the child began
    std::string error;     // the child's own complaint (bad arguments, load failure)
    std::string report;    // the whole report file
};

// Scenarios: "gettable" (GetFilterTable), "init", "process" (init, then the
// frames), "update" (init, update), "exit" (init, exit), "full" (init,
// frames, update, exit). Scenario arguments, key=value:
//   frames=0,3,1   frames to process, in this order (default 0)
//   update=N       the update argument (default 0)
//   set=I:V        ValuesA[I] := V after GetFilterTable (repeatable)
//   width= height= linebytes= count= maxheight=   the clip (default 64x32, 12 frames)
FatalRun RunFatalChild(const std::string& modulePath, const std::string& scenario,
                       const std::vector<std::string>& scenarioArgs = {}, DWORD timeoutMs = 60000);

// Hex helpers shared with the child.
std::string HexEncode(const std::string& bytes);
std::string HexDecode(const std::string& hex);

}  // namespace standin
