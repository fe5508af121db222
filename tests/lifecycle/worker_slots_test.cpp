// The worker slots against the plug-in's own objects, where no body can look:
// process attach fills exactly the build's WorkerCount slots, and they stay
// filled for the module's life: an exit ends the workers' threads, not the
// workers, whose copies stay loaded for a later init.
#include <gtest/gtest.h>

#include "base/build_config.h"
#include "lifecycle/lifecycle_hooks.h"
#include "workers/frame_worker.h"

namespace {

TEST(WorkerSlots, AttachFillsTheBuildsWorkersForTheModulesLife) {
    PlaceWorkers();  // what process attach does
    FrameWorker* placed[MaxWorkerSlots];
    for (int k = 0; k < MaxWorkerSlots; ++k) {
        EXPECT_EQ(WorkerSlots[k] != nullptr, k < WorkerCount) << "slot " << k;
        placed[k] = WorkerSlots[k];
    }
    // An exit without an init: no thread to stop and no copy's exit to run.
    FilterTable table{};
    EXPECT_EQ(ExitHook(&table), 1);
    for (int k = 0; k < MaxWorkerSlots; ++k) {
        EXPECT_EQ(WorkerSlots[k], placed[k]) << "slot " << k;
        if (WorkerSlots[k] != nullptr) {
            EXPECT_FALSE(WorkerSlots[k]->channel.started()) << "slot " << k;
            EXPECT_FALSE(WorkerSlots[k]->Usable()) << "slot " << k;
        }
    }
}

}  // namespace
