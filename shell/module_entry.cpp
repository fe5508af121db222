// The module entry: keeps the plug-in's own handle and builds the FrameWorkers.
// Nothing else may happen under the loader's lock; threads start at init.
#include <windows.h>

#include "base/module_handles.h"
#include "workers/frame_worker.h"

// Called by the loader, under its lock, on the thread that loads or unloads
// the plug-in (the host's).
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        PluginModule = instance;
        PlaceWorkers();
    }
    return TRUE;
}
