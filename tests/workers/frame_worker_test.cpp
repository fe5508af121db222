// The command side of a frame worker: what returns when, and with what.
#include "workers/frame_worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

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
    Calls->valueSeen = table->ValuesA[1];
    Calls->finished = true;
    // Refuses to start while the host's value says so.
    return table->ValuesA[1] == 0 ? 0 : 0x1A17;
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
    void SetUp() override {
        Calls = &calls;
        hostValues[1] = 10;
        hostTable.ValuesA = hostValues;
        hostTable.ValueCountA = 2;
        copyTable.InitCallback = &GatedInit;
        copyTable.UpdateCallback = &GatedUpdate;
        copyTable.ProcessCallback = &GatedProcess;
        worker.body.TakeCopyTable(&copyTable, nullptr);
        worker.channel.Start(&worker);
    }
    void TearDown() override {
        worker.channel.Stop();
        Calls = nullptr;
    }

    // Posts the command, which returns while the body is still held inside
    // its callback; once released, the completion follows with `code`.
    template <typename Post>
    uint32_t CompletionAfterRelease(Post post, int32_t code) {
        post();
        calls.started.Wait();
        EXPECT_EQ(WaitForSingleObject(worker.channel.hostEvent.get(), 0), WAIT_TIMEOUT)
            << "completed while the body was still held";
        calls.release.Open();
        worker.channel.WaitAtHost();
        EXPECT_EQ(worker.channel.toHost.code, code);
        EXPECT_TRUE(calls.finished);
        EXPECT_NE(calls.thread, GetCurrentThreadId());
        EXPECT_EQ(calls.table, &worker.body.Table());
        return worker.channel.toHost.value;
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
    EXPECT_EQ(CompletionAfterRelease([&] { worker.PostProcess(&hostTable, &info); }, CodeProcess),
              0x3007u);
    EXPECT_EQ(calls.info, &info);
}

// The copy's init sees the host's values, taken when the command was posted;
// its result decides whether the copy takes frames.
TEST_F(FrameWorkerCommands, PostInitTakesTheHostsValuesAndItsResultSaysWhetherTheCopyStarted) {
    for (const int32_t value : {10, 0, 12}) {
        SCOPED_TRACE("value " + std::to_string(value));
        calls.started.event.Reset(CreateEventA(nullptr, TRUE, FALSE, nullptr));
        calls.release.event.Reset(CreateEventA(nullptr, TRUE, FALSE, nullptr));
        calls.finished = false;
        hostValues[1] = value;
        const uint32_t result =
            CompletionAfterRelease([&] { worker.PostInit(&hostTable); }, CodeInit);
        EXPECT_EQ(calls.valueSeen, value);
        EXPECT_EQ(result, value == 0 ? 0u : 0x1A17u);
        EXPECT_EQ(worker.Usable(), value != 0);
    }
}

TEST_F(FrameWorkerCommands, PostUpdateTakesTheHostsValuesAndTheCopysResultFollows) {
    const uint32_t result =
        CompletionAfterRelease([&] { worker.PostUpdate(&hostTable, 4); }, CodeUpdate);
    EXPECT_EQ(result, 4u * 3 + 10);
    EXPECT_EQ(calls.valueSeen, 10) << "values taken before the update";
    EXPECT_NE(calls.table->ValuesA, hostValues) << "the copy reads a store of its own";
}

}  // namespace
