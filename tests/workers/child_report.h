// The report file of the workers' child processes: what a fatal error would
// have shown and how the process would have ended. The children replace the
// MessageBoxA and ExitProcess imports of the code under test by the recorders
// here; the test process reads the file back (child_run.h).
#pragma once

#include <windows.h>

#include <string>

namespace workers_test {

// Opens the report file; false when it cannot be created.
bool OpenReport(const char* path);
void Report(const std::string& line);

// Points the module's MessageBoxA and ExitProcess imports at the recorders;
// false when the module imports either of them from elsewhere or not by name.
bool PatchFatalImports(HMODULE module);

// The child's own ends, which bypass any patched import slot.
[[noreturn]] void EndChild(UINT code);
[[noreturn]] void FailChild(const std::string& why);

}  // namespace workers_test
