// A test program that dies of an exception no handler takes, or calls abort(),
// ends at once, with a line that says so and exit code CrashExitCode.
//
// Left to itself, Wine answers such an exception by asking whether to debug
// the program (a message box, which starts a desktop process that inherits
// the program's output pipes and keeps them open until the Wine server ends)
// or by starting winedbg, after which the exit code depends on timing and is
// often 0. Either way the run's verdict would wait or lie.
#pragma once

#include <windows.h>

namespace testmain {

constexpr UINT CrashExitCode = 5;

// Call first thing in main. The error mode is inherited by the processes the
// program starts, so a crashing child ends at once as well.
void EndAtOnceOnCrash();

}  // namespace testmain
