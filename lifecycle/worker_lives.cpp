#include "lifecycle/worker_lives.h"

#include <windows.h>

#include "base/build_config.h"
#include "base/service_table.h"
#include "proxy/proxy_table.h"
#include "proxy/worker_tables.h"
#include "workers/frame_worker.h"

namespace {

// A copy's frame-cache request from its init or update: passed on now that
// its callback has returned, on the host's thread, as any body's request is.
void PassOnHeldFrameCacheRequest(FrameWorker& worker) {
    HeldFrameCacheRequest& held = worker.heldFrameCacheRequest;
    if (!held.made) {
        return;
    }
    held.made = false;
    const uint32_t* w = held.words;
    Entry<CacheRequestOffset>(ProxyServiceTable)(w[0], w[1], w[2], w[3], w[4]);
}

}  // namespace

void StartWorkers(FilterTable* table) {
    PlaceWorkers();
    // The host's thread hands out work and answers the workers' calls; above
    // the workers it never becomes the one they all wait for.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL);
    for (int k = 0; k < WorkerCount; ++k) {
        FrameWorker& worker = *WorkerSlots[k];
        const bool fresh = !worker.channel.started();
        if (fresh) {
            worker.channel.Start(&worker);
        }
        if (k == 0) {
            worker.body.SetUpMainBody(*table, WorkerServiceTableAddress(0));
            continue;
        }
        if (fresh) {
            worker.body.LoadCopy(k, WorkerServiceTableAddress(k));
        }
        worker.SendInit(table);
        PassOnHeldFrameCacheRequest(worker);
    }
}

void UpdateCopies(FilterTable* table, int32_t argument) {
    for (int k = 1; k < WorkerCount; ++k) {
        FrameWorker* worker = WorkerSlots[k];
        // Before init and after exit no body copy is loaded: nobody to tell.
        if (worker != nullptr && worker->channel.started()) {
            worker->SendUpdate(table, argument);
            PassOnHeldFrameCacheRequest(*worker);
        }
    }
}

void EndWorkers() {
    for (int k = 0; k < WorkerCount; ++k) {
        FrameWorker* worker = WorkerSlots[k];
        if (worker == nullptr) {
            continue;
        }
        worker->channel.Stop();
        worker->body.Unload();
        RemoveWorker(k);
    }
}
