/*
 * Fills a fresh directory with a plug-in and its body copies, and redirects two of a loaded
 * plug-in's imports so that a fatal error ends the test process with a failing exit code.
 */
#include "tests/shell/scratch_rig.h"

#include <cstdio>

#include "standin/import_patch.h"

namespace shelltest {

ScratchRig::ScratchRig(int workers, const char* body, const char* plugin) {
    plugin_ = dir_.Copy(standin::RigPath(workers, "Brennik.auf"), plugin);
    ready_ = !plugin_.empty();
    if (body == nullptr) {
        return;
    }
    const std::string source = standin::BodyPath(body);
    ready_ = ready_ && !dir_.Copy(source, "tarvex.dll").empty();
    // Three workers need tarvex.dll, tarvex-2.dll and tarvex-3.dll. After one failed copy, the
    // remaining ones are skipped.
    for (int k = 2; k <= workers; ++k) {
        ready_ = ready_ && !dir_.Copy(source, "tarvex-" + std::to_string(k) + ".dll").empty();
    }
}

namespace {

int WINAPI PrintMessageBox(HWND, LPCSTR text, LPCSTR caption, UINT) {
    std::fprintf(stderr, "fatal error of %s:\n%s\n", caption, text);
    std::fflush(stderr);
    return IDOK;
}

void WINAPI FailExitProcess(UINT) {
    // Only the plug-in's import is patched, so this call reaches the real ExitProcess.
    ExitProcess(FatalInTestExit);
}

}  // namespace

void GuardAgainstFatal(HMODULE plugin) {
    standin::PatchImport(plugin, "user32.dll", "MessageBoxA",
                         reinterpret_cast<void*>(&PrintMessageBox));
    standin::PatchImport(plugin, "kernel32.dll", "ExitProcess",
                         reinterpret_cast<void*>(&FailExitProcess));
}

}  // namespace shelltest
