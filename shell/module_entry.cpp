// The module entry: keeps the plug-in's own handle and builds the FrameWorkers
// at attach, and lets go of the body when the host frees the plug-in. Nothing
// else may happen under the loader's lock; threads start at init.
#include <windows.h>

#include "base/plugin_state.h"
#include "shell/get_filter_table.h"
#include "workers/frame_worker.h"

// Called by the loader, under its lock, on the thread that loads or unloads
// the plug-in (the host's).
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) {
        Plugin.module = instance;
        PlaceWorkers();
    } else if (reason == DLL_PROCESS_DETACH && reserved == nullptr) {
        // Freed while the process goes on (at the process's end nothing is
        // given back: every thread but this one is gone already).
        ReleaseBodyAtUnload();
    }
    return TRUE;
}
