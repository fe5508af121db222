// What the workers' child processes write to their report and how they end,
// shared by the children and the test that reads the report.
#pragma once

#include <windows.h>

namespace workers_test {

// Report lines: "box <text hex> <caption hex> <style> <owner>", "exit <code>",
// "step <name>", "done" when the scenario ran to its end, "error <why>".
constexpr const char BoxTag[] = "box";
constexpr const char ExitTag[] = "exit";
constexpr const char StepTag[] = "step";
constexpr const char DoneTag[] = "done";
constexpr const char ErrorTag[] = "error";

// Exit codes of the children's own (a fatal error ends with 0).
constexpr UINT ChildDoneExit = 3;
constexpr UINT ChildFailedExit = 4;

// How long a child's scenario may wait for something that should have ended
// the process before it reports that nothing did.
constexpr DWORD ChildPatienceMs = 20000;

}  // namespace workers_test
