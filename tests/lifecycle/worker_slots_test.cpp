// The worker slots against the plug-in's own objects, where no body can look:
// process attach fills exactly the build's WorkerCount slots, and the exit
// hook leaves every slot empty.
#include <gtest/gtest.h>

#include "base/build_config.h"
#include "lifecycle/lifecycle_hooks.h"
#include "workers/frame_worker.h"

namespace {

TEST(WorkerSlots, AttachFillsTheBuildsWorkersAndTheExitEmptiesEverySlot) {
    PlaceWorkers();  // what process attach does
    for (int k = 0; k < MaxWorkerSlots; ++k) {
        EXPECT_EQ(WorkerSlots[k] != nullptr, k < WorkerCount) << "slot " << k;
    }
    // An exit without an init: no thread to stop and no copy to unload.
    FilterTable table{};
    EXPECT_EQ(ExitHook(&table), 1);
    for (int k = 0; k < MaxWorkerSlots; ++k) {
        EXPECT_EQ(WorkerSlots[k], nullptr) << "slot " << k;
    }
}

}  // namespace
