// The module entry: keeps the plug-in's own handle and makes the FrameWorkers.
// Nothing else may happen under the loader's lock; threads start at init.
#include <windows.h>

#include <new>

#include "shell/build_config.h"
#include "shell/plugin_state.h"
#include "workers/frame_worker.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        PluginModule = instance;
        // A failed allocation leaves its slot empty; the first hook that needs
        // that worker reports it.
        for (int k = 0; k < WorkerCount; ++k) {
            WorkerSlots[k] = new (std::nothrow) FrameWorker();
        }
    }
    return TRUE;
}
