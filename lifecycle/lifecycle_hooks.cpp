#include "lifecycle/lifecycle_hooks.h"

#include "base/build_config.h"
#include "base/fatal_codes.h"
#include "base/fatal_error.h"
#include "base/module_handles.h"
#include "base/plugin_state.h"
#include "lifecycle/worker_lives.h"
#include "parallel/lookahead_cache.h"
#include "proxy/proxy_state.h"
#include "proxy/worker_tables.h"
#include "workers/frame_worker.h"

int32_t BRENNIK_CDECL InitHook(FilterTable* table) {
    RequireNotExited();
    table->ModuleHandle = BodyModule.get();
    const int32_t result = SavedInitCallback != nullptr ? SavedInitCallback(table) : 1;
    if (SavedHostServices == nullptr) {
        SavedHostServices = table->HostServices;
    }
    InitFilterTable = table;

    // One worker is started, set up and initialised completely before the next.
    for (int k = 0; k < WorkerCount; ++k) {
        FrameWorker& worker = RequireWorker(k);
        worker.channel.Start(&worker);
        const uint32_t source = k == 0 ? reinterpret_cast<uint32_t>(table) : k;
        worker.body.Setup(source, &worker, WorkerServiceTableAddress(k));
        if (IsWorkerIndex(source)) {
            worker.SendInit();
        }
    }
    return result;
}

int32_t BRENNIK_CDECL ExitHook(FilterTable* table) {
    const int32_t result = SavedExitCallback != nullptr ? SavedExitCallback(table) : 1;
    EndWorkers();
    BodyModule.Reset(nullptr);
    return result;
}

int32_t BRENNIK_CDECL UpdateHook(FilterTable* table, int32_t argument) {
    if (UpdateSuppressed) {
        return 1;
    }
    RequireNotExited();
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
