// Replacing a module's imported function: the fatal-error harness swaps the
// plug-in's MessageBoxA and ExitProcess so that a child process can report
// what the box would have shown.
#pragma once

#include <windows.h>

namespace standin {

// Walks the module's import descriptors for `dll` (case-insensitive) and
// swaps the import slot of `function` (imported by name) for `replacement`.
// Returns the slot's previous value, or null when the module does not import
// the function by name from that DLL.
void* PatchImport(HMODULE module, const char* dll, const char* function, void* replacement);

}  // namespace standin
