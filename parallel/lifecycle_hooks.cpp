/*
 * Wraps the body's init, exit and update callbacks and keeps the workers in step with them. Init
 * runs the main body first, then brings up the workers; exit runs the body's callback, takes the
 * workers down and frees the module last; update empties the cache, then tells the main body and
 * the started copies. In all three the host gets the main body's result, or 1 where it has no
 * callback.
 */
#include "parallel/lifecycle_hooks.h"

#include "parallel/lookahead_cache.h"
#include "proxy/proxy_state.h"
#include "shell/build_config.h"
#include "shell/fatal_codes.h"
#include "shell/fatal_error.h"
#include "shell/plugin_state.h"
#include "workers/frame_worker.h"

// A null BodyModule counts as exited only once BodyLoaded is set; before any load the check
// passes.
void RequireNotExited() {
    if (BodyLoaded && BodyModule == nullptr) {
        FatalError(FatalNoWorker, nullptr);
    }
}

int32_t __cdecl InitHook(FilterTable* table) {
    RequireNotExited();
    table->ModuleHandle = BodyModule;
    const int32_t result = SavedInitCallback != nullptr ? SavedInitCallback(table) : 1;
    if (SavedHostServices == nullptr) {
        SavedHostServices = table->HostServices;
    }
    InitFilterTable = table;

    // One worker is started, set up and initialised completely before the next.
    for (int k = 0; k < WorkerCount; ++k) {
        FrameWorker& worker = RequireWorker(k);
        worker.channel.Start(&worker);
        // Setup takes either a table address or a small index in one 32-bit value. Worker 0 gets
        // the host's table and no SendInit, because the main body's init has already run above.
        const uint32_t source = k == 0 ? reinterpret_cast<uint32_t>(table) : k;
        worker.body.Setup(source, &worker);
        if (IsWorkerIndex(source)) {
            worker.SendInit();
        }
    }
    return result;
}

int32_t __cdecl ExitHook(FilterTable* table) {
    const int32_t result = SavedExitCallback != nullptr ? SavedExitCallback(table) : 1;
    for (int k = 0; k < WorkerCount; ++k) {
        FrameWorker* worker = WorkerSlots[k];
        if (worker == nullptr) {
            continue;
        }
        // The thread must end before the body it runs code from is unloaded, and both before the
        // worker is removed.
        worker->channel.Stop();
        worker->body.Unload();
        RemoveWorker(k);
    }
    if (BodyModule != nullptr) {
        FreeLibrary(BodyModule);
        BodyModule = nullptr;
    }
    return result;
}

int32_t __cdecl UpdateHook(FilterTable* table, int32_t argument) {
    if (UpdateSuppressed) {
        return 1;
    }
    RequireNotExited();
    // Frames computed ahead used the settings before this update, so they go even when the body
    // has no update callback.
    ClearCachedFrames();
    if (SavedUpdateCallback == nullptr) {
        return 1;
    }
    const int32_t result = SavedUpdateCallback(table, argument);
    for (int k = 1; k < WorkerCount; ++k) {
        FrameWorker& worker = RequireWorker(k);
        // Before init no body copy is loaded, so there is nobody to tell.
        if (worker.channel.started()) {
            worker.SendUpdate(table, argument);
        }
    }
    return result;
}
