#include "lifecycle/worker_lives.h"

#include <windows.h>

#include "base/build_config.h"
#include "parallel/worker_traffic.h"
#include "proxy/update_hold.h"
#include "proxy/worker_tables.h"
#include "workers/frame_worker.h"

namespace {

// The host's thread hands out work and answers the workers' calls; above the
// workers it never becomes the one they all wait for. The priority it had is
// the host's, and it gets it back when the workers end.
struct RaisedPriority {
    bool raised = false;
    DWORD threadId = 0;
    int before = THREAD_PRIORITY_NORMAL;

    void Raise() {
        if (!raised) {
            raised = true;
            threadId = GetCurrentThreadId();
            before = GetThreadPriority(GetCurrentThread());
        }
        SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL);
    }
    // Only on the thread that was raised: a host that frees the plug-in from
    // another thread keeps that thread's own priority.
    void PutBack() {
        if (raised && GetCurrentThreadId() == threadId) {
            SetThreadPriority(GetCurrentThread(), before);
            raised = false;
        }
    }
};
RaisedPriority HostThreadPriority;

}  // namespace

void StartWorkers(FilterTable* table) {
    // An update the host sends while a copy's init runs waits until all have run.
    HostCallInProgress call;
    HostThreadPriority.Raise();
    for (int k = 0; k < WorkerCount; ++k) {
        FrameWorker& worker = *WorkerSlots[k];
        if (!worker.channel.started()) {
            worker.channel.Start(&worker);
        }
        if (k == 0) {
            worker.body.SetUpMainBody(WorkerServiceTableAddress(0));
            continue;
        }
        worker.body.LoadCopy(k, WorkerServiceTableAddress(k));
        if (InitCopy(k, table) == 0) {
            // A copy that refused to start is not used; a later init tries again.
            worker.channel.Stop();
        }
    }
}

void UpdateCopies(FilterTable* table, int32_t argument) {
    HostCallInProgress call;
    for (int k = 1; k < WorkerCount; ++k) {
        // Before init and after exit no copy runs: nobody to tell.
        if (WorkerSlots[k]->Usable()) {
            UpdateCopy(k, table, argument);
        }
    }
}

void EndWorkers(FilterTable* table) {
    DrainWorkers();
    for (int k = 0; k < WorkerCount; ++k) {
        FrameWorker& worker = *WorkerSlots[k];
        worker.channel.Stop();
        if (k == 0) {
            worker.body.Stop();
        } else {
            worker.RunCopysExit(table);
        }
    }
    HostThreadPriority.PutBack();
}

void ReleaseCopiesAtUnload() {
    // A free without exit: the workers may still be computing ahead.
    EndWorkersAtUnload();
    for (int k = 1; k < WorkerCount; ++k) {
        if (WorkerSlots[k] != nullptr) {
            WorkerSlots[k]->body.ReleaseAtUnload();
        }
    }
    HostThreadPriority.PutBack();
}
