/*
 * Patches two imports of the loaded plug-in, so its message goes to stderr and its exit carries a
 * failing code.
 */
#include "tests/shell/fatal_guard.h"

#include <cstdio>

#include "standin/import_patch.h"

namespace fixture {

namespace {

int WINAPI PrintMessageBox(HWND, LPCSTR text, LPCSTR caption, UINT) {
    std::fprintf(stderr, "fatal error of %s:\n%s\n", caption, text);
    std::fflush(stderr);
    return IDOK;
}

void WINAPI FailExitProcess(UINT) {
    // Only the plug-in's import is patched, so this reaches the real ExitProcess.
    ExitProcess(FatalInTestExit);
}

}  // namespace

void GuardAgainstFatal(HMODULE plugin) {
    standin::PatchImport(plugin, "user32.dll", "MessageBoxA",
                         reinterpret_cast<void*>(&PrintMessageBox));
    standin::PatchImport(plugin, "kernel32.dll", "ExitProcess",
                         reinterpret_cast<void*>(&FailExitProcess));
}

}  // namespace fixture
