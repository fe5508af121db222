#include "lifecycle/worker_lives.h"

#include "base/build_config.h"
#include "workers/frame_worker.h"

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
