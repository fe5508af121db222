// The command side of a frame worker: what returns when, and with what.
#include "workers/frame_worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "base/owners.h"
#include "workers/channel_code.h"

namespace {

// A manual-reset event owned by the test.
struct Gate {
    // Opening a gate is lasting: waits and IsOpen leave the event set, so it makes no difference
    // whether Open or Wait comes first.
    Gate() { event.Reset(CreateEventA(nullptr, TRUE, FALSE, nullptr)); }
    void Open() { SetEvent(event.get()); }
    void Wait() const { WaitForSingleObject(event.get(), INFINITE); }
    bool IsOpen() const { return WaitForSingleObject(event.get(), 0) == WAIT_OBJECT_0; }
    KernelHandle event;
};

// What the body callbacks of these tests saw; they run on the worker thread.
struct BodyCalls {
    Gate started;
    Gate release;
    // Atomic, unlike the plain fields around it, which the worker writes before it signals and the
    // test reads only after waiting for that signal.
    std::atomic<bool> finished{false};
    FilterTable* table = nullptr;
    FrameProcInfo* info = nullptr;
    DWORD thread = 0;
    int32_t valueSeen = 0;
};
// The callbacks are plain function pointers without a context argument, so they reach the running
// test's record through this global.
BodyCalls* Calls = nullptr;

// Records the table and thread before opening started, so whoever waits on that gate can read
// both. The worker then stays here until release is opened.
void Begin(FilterTable* table) {
    Calls->table = table;
    Calls->thread = GetCurrentThreadId();
    Calls->started.Open();
    Calls->release.Wait();
}

int32_t BRENNIK_CDECL GatedProcess(FilterTable* table, FrameProcInfo* info) {
    Begin(table);
    Calls->info = info;
    Calls->finished = true;
    return 0x3000 + info->Frame;
}

int32_t BRENNIK_CDECL GatedInit(FilterTable* table) {
    Begin(table);
    Calls->finished = true;
    return 0;
}

// Reads ValuesA[1] from the table it was handed, so the result shows which values the worker
// passed: argument 4 with value 10 gives 4 * 3 + 10 = 22.
int32_t BRENNIK_CDECL GatedUpdate(FilterTable* table, int32_t argument) {
    Begin(table);
    Calls->valueSeen = table->ValuesA[1];
    Calls->finished = true;
    return argument * 3 + table->ValuesA[1];
}

class FrameWorkerCommands : public testing::Test {
  protected:
    // The process callback goes straight into the worker's tableCopy, because its test posts a
    // frame without an init before it. Init and update are set in the table behind sourceTable.
    // The channel starts last, once everything its thread may read is in place.
    void SetUp() override {
        Calls = &calls;
        hostValues[1] = 10;
        hostTable.ValuesA = hostValues;
        hostTable.ValueCountA = 2;
        copyTable.InitCallback = &GatedInit;
        copyTable.UpdateCallback = &GatedUpdate;
        worker.body.tableCopy.ProcessCallback = &GatedProcess;
        worker.body.sourceTable = &copyTable;
        worker.channel.Start(&worker);
    }
    void TearDown() override {
        // The thread must have ended before Calls is cleared, since the callbacks dereference it.
        worker.channel.Stop();
        Calls = nullptr;
    }

    // Runs the command on this thread; another thread looks, while the body
    // is held inside its callback, whether the command has already returned.
    template <typename Command>
    bool ReturnedWhileTheBodyRan(Command command) {
        std::atomic<bool> returned{false};
        bool seen = true;
        std::thread watcher([&] {
            calls.started.Wait();
            // Sampled before release opens: a command that waits for the body cannot have returned
            // yet, so seen becomes false.
            seen = returned;
            calls.release.Open();
        });
        command();
        returned = true;
        // The join makes the watcher's write to the plain bool seen visible here.
        watcher.join();
        return seen;
    }

    BodyCalls calls;
    int32_t hostValues[2] = {};
    FilterTable hostTable{};
    FilterTable copyTable{};
    FrameWorker worker;
};

TEST_F(FrameWorkerCommands, PostProcessReturnsAtOnceAndTheResultFollowsAsCodeProcess) {
    FrameProcInfo info{};
    info.Frame = 7;
    worker.PostProcess(&hostTable, &info);
    calls.started.Wait();
    EXPECT_EQ(WaitForSingleObject(worker.channel.hostEvent.get(), 0), WAIT_TIMEOUT)
        << "completed while the body was still held";
    calls.release.Open();
    worker.channel.WaitAtHost();
    EXPECT_EQ(worker.channel.toHost.code, CodeProcess);
    // GatedProcess returns 0x3000 plus the frame number, here 7.
    EXPECT_EQ(worker.channel.toHost.value, 0x3007u);
    EXPECT_EQ(calls.table, &worker.body.tableCopy);
    EXPECT_EQ(calls.info, &info);
    EXPECT_NE(calls.thread, GetCurrentThreadId());
}

TEST_F(FrameWorkerCommands, SendInitReturnsOnceTheCopysInitHasFinished) {
    EXPECT_FALSE(ReturnedWhileTheBodyRan([&] { worker.SendInit(&hostTable); }));
    EXPECT_TRUE(calls.finished);
    EXPECT_EQ(calls.table, &worker.body.tableCopy);
    EXPECT_NE(calls.thread, GetCurrentThreadId());
}

TEST_F(FrameWorkerCommands, SendUpdateReturnsTheCopysResult) {
    int32_t result = 0;
    EXPECT_FALSE(ReturnedWhileTheBodyRan([&] { result = worker.SendUpdate(&hostTable, 4); }));
    EXPECT_EQ(result, 4 * 3 + 10);
    EXPECT_EQ(calls.valueSeen, 10) << "values refreshed before the update";
    EXPECT_EQ(calls.table, &worker.body.tableCopy);
    // The copy's table points at the worker's own array, not at hostValues, although the value 10
    // came from there.
    EXPECT_EQ(calls.table->ValuesA, worker.body.valuesAStore);
    EXPECT_NE(calls.thread, GetCurrentThreadId());
}

}  // namespace
