// Tests that call the plug-in in their own process: a fatal error must end the
// test clearly, not look like success.
#pragma once

#include <windows.h>

namespace fixture {

// Exit code of a test process in which the plug-in reported a fatal error.
constexpr UINT FatalInTestExit = 70;

// The plug-in ends the process with exit code 0 after its message box, which
// a test runner would take for success. This replaces the plug-in's
// MessageBoxA and ExitProcess so that a fatal error prints its message and
// ends the test process with FatalInTestExit instead.
void GuardAgainstFatal(HMODULE plugin);

}  // namespace fixture
