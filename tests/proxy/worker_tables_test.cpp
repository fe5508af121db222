// The eight worker service tables: every entry is filled, each with a stub of
// its own slot and offset; where each call is answered; and that a carried
// call reaches the worker of its own slot with the words the host must see.
#include "proxy/worker_tables.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "base/service_call.h"
#include "base/service_table.h"
#include "proxy/frame_cache_request.h"
#include "proxy/proxy_state.h"
#include "proxy/proxy_table.h"
#include "standin/service_table.h"
#include "tests/fixture/call_stub.h"
#include "tests/fixture/slot_worker.h"
#include "workers/channel_code.h"
#include "workers/frame_worker.h"

namespace {

using fixture::CallEntry;
using U = uint32_t;

void* EntryOf(int slot, int offset) {
    return EntryAt(WorkerServiceTableAddress(slot), offset);
}

U Word(const void* p) {
    return static_cast<U>(reinterpret_cast<uintptr_t>(p));
}

// Words a call of the entry at offset passes: recognisable per offset.
std::vector<U> WordsFor(int offset) {
    std::vector<U> words;
    for (int i = 0; i < ServiceArgCount(offset); ++i) {
        words.push_back(0xA000'0000u + (static_cast<U>(offset) << 8) + static_cast<U>(i));
    }
    return words;
}

// Entries a worker's body reaches the host through on another path than the
// carried one: answered on the calling thread.
bool AnsweredWhereCalled(int offset) {
    return offset == Service128Offset || offset == Service144Offset || offset == RunFunctionOffset;
}

TEST(WorkerTables, EveryEntryOfEveryTableIsAStubOfItsOwn) {
    std::set<const void*> stubs;
    for (int slot = 0; slot < MaxWorkerSlots; ++slot) {
        SCOPED_TRACE("table " + std::to_string(slot));
        const HostServiceTable* t = WorkerServiceTableAddress(slot);
        for (int word = 0; word < ServiceTableWords; ++word) {
            EXPECT_EQ(t->entries[word] != nullptr, word < ServiceEntryCount)
                << "offset " << 4 * word;
            if (word < ServiceEntryCount) {
                stubs.insert(t->entries[word]);
            }
        }
    }
    EXPECT_EQ(stubs.size(), static_cast<size_t>(MaxWorkerSlots * ServiceEntryCount));
}

// Restores the module-wide state the entries read and write.
class WorkerTableCalls : public testing::Test {
  protected:
    fixture::RestoreGlobals globals{Proxy};
    void SetUp() override {
        Proxy.hostServices = host.Table();
        Proxy.initTable = &initTable;
        Proxy.callTable = &callTable;
        Proxy.bodyFramesAsked = 0;
        Proxy.hostFramesAsked = 0;
    }
    standin::ServiceTable host;
    FilterTable initTable{};
    FilterTable callTable{};
};

struct Recorded204 {
    U args[4] = {};
    DWORD thread = 0;
    int calls = 0;
};
Recorded204 Last204;

U BRENNIK_CDECL Function204(U a0, U a1, U a2, U a3) {
    Last204 = {{a0, a1, a2, a3}, GetCurrentThreadId(), Last204.calls + 1};
    return 0xBAD;
}

// A body that kept its table and calls it from a thread that is not its
// worker's (here no worker runs at all): every entry is answered right there,
// as the body alone would have it answered, the table the host knows in the
// first word of 144 (the init call's) and of 176 and 180 (the call being
// served).
TEST_F(WorkerTableCalls, OffTheWorkersThreadEveryEntryIsAnsweredWhereItIsCalled) {
    for (int slot = 0; slot < MaxWorkerSlots; ++slot) {
        SCOPED_TRACE("table " + std::to_string(slot));
        for (int index = 0; index < ServiceEntryCount; ++index) {
            const int offset = 4 * index;
            if (offset == AnyWordsOffset || offset == RunFunctionOffset) {
                continue;  // below
            }
            SCOPED_TRACE("offset " + std::to_string(offset));
            Proxy.hostFramesAsked = 0;
            host.Log().Clear();
            std::vector<U> words = WordsFor(offset);
            int32_t width = 0;
            int32_t height = 0;
            if (offset == CacheRequestOffset) {
                words[3] = 5;
            } else if (offset == FrameServiceOffset) {
                words[2] = 3;  // a frame of the stand-in's clip, its size written here
                words[3] = Word(&width);
                words[4] = Word(&height);
            }
            DWORD caller = 0;
            U answer = 0;
            std::thread body([&] {
                caller = GetCurrentThreadId();
                answer = CallEntry(EntryOf(slot, offset), words);
            });
            body.join();
            const std::vector<standin::ServiceCall> calls = host.Log().Snapshot();
            ASSERT_EQ(calls.size(), 1u);
            std::vector<U> seen = words;
            if (offset == Service144Offset) {
                seen[0] = Word(&initTable);
            } else if (offset == CacheRequestOffset) {
                seen[0] = Word(&callTable);
                seen[3] = static_cast<U>(HostFramesFor(5));
            } else if (offset == Service180Offset) {
                seen[0] = Word(&callTable);
            }
            EXPECT_EQ(calls[0].offset, offset);
            EXPECT_EQ(calls[0].args, seen);
            EXPECT_EQ(calls[0].threadId, caller);
            EXPECT_EQ(answer, calls[0].result);
            if (offset == FrameServiceOffset) {
                EXPECT_EQ(width, host.Frames().WidthOf(3));
                EXPECT_NE(answer, 0u) << "the frame's image";
            }
        }

        // Any number of words, handed on as they lie (the stand-in reads a count first).
        host.Log().Clear();
        const U anyWords[] = {3, 0xB1, 0xB2, 0xB3};
        fixture::StubFrame frame{};
        CallPushingWords(EntryOf(slot, AnyWordsOffset), anyWords, 4, &frame);
        ASSERT_EQ(host.Log().Count(AnyWordsOffset), 1u);
        EXPECT_EQ(host.Log().ByOffset(AnyWordsOffset)[0].args,
                  (std::vector<U>{3, 0xB1, 0xB2, 0xB3}));

        // The function runs on the calling thread with (0, 1, b, c); the entry answers 1.
        host.Log().Clear();
        Last204 = {};
        DWORD caller = 0;
        U answer = 0;
        std::thread body([&] {
            caller = GetCurrentThreadId();
            answer = CallEntry(EntryOf(slot, RunFunctionOffset),
                               {Word(reinterpret_cast<void*>(&Function204)), 31, 32});
        });
        body.join();
        EXPECT_EQ(host.Log().Size(), 0u) << "204 never reaches the host";
        EXPECT_EQ(answer, 1u) << "whatever the function answers";
        EXPECT_EQ(Last204.calls, 1);
        EXPECT_EQ(Last204.thread, caller);
        EXPECT_EQ(std::vector<U>(Last204.args, Last204.args + 4), (std::vector<U>{0, 1, 31, 32}));
    }
}

// What the body's callbacks of the carried tests call, on the worker's thread:
// an entry of the worker's own table, or of the proxy table (a body that kept
// the table its init was given).
struct CallPlan {
    int slot = 0;
    int offset = 0;
    std::vector<U> words;
    U answer = 0;
    bool throughProxy = false;
};
CallPlan Plan;

int32_t BRENNIK_CDECL CallingProcess(FilterTable*, FrameProcInfo*) {
    const void* entry = Plan.throughProxy ? EntryAt(ProxyServiceTableAddress(), Plan.offset)
                                          : EntryOf(Plan.slot, Plan.offset);
    if (Plan.offset == AnyWordsOffset) {
        fixture::StubFrame frame{};
        Plan.answer =
            CallPushingWords(entry, Plan.words.data(), static_cast<U>(Plan.words.size()), &frame);
    } else {
        Plan.answer = CallEntry(entry, Plan.words);
    }
    return static_cast<int32_t>(Plan.answer);
}

// A worker of the slot whose body's processing calls Plan's entry.
class CarriedCalls : public WorkerTableCalls {
  protected:
    void Start(fixture::SlotWorker& worker, int slot) {
        copyTable.ProcessCallback = &CallingProcess;
        worker->body.TakeCopyTable(&copyTable, WorkerServiceTableAddress(slot));
        worker->channel.Start(&worker.get());
    }
    // Posts a processing command and returns the call the worker carried.
    ServiceCallRecord CarriedCall(fixture::SlotWorker& worker) {
        worker->PostProcess(&callTable, &info);
        worker->channel.WaitAtHost();
        EXPECT_EQ(worker->channel.toHost.code, CodeServiceCall);
        return *reinterpret_cast<const ServiceCallRecord*>(worker->channel.toHost.value);
    }
    FilterTable copyTable{};
    FrameProcInfo info{};
};

TEST_F(CarriedCalls, EveryOtherEntryReachesTheWorkerOfItsOwnSlotAndReturnsItsAnswer) {
    for (int slot = 0; slot < MaxWorkerSlots; ++slot) {
        SCOPED_TRACE("table " + std::to_string(slot));
        fixture::SlotWorker worker(slot);
        Start(worker, slot);
        for (int index = 0; index < ServiceEntryCount; ++index) {
            const int offset = 4 * index;
            if (AnsweredWhereCalled(offset) || offset == AnyWordsOffset) {
                continue;
            }
            SCOPED_TRACE("offset " + std::to_string(offset));
            Plan = {slot, offset, WordsFor(offset), 0};
            const ServiceCallRecord call = CarriedCall(worker);
            EXPECT_EQ(call.offset, offset);
            EXPECT_EQ(std::vector<U>(call.words, call.words + Plan.words.size()), Plan.words);
            const U answer = 0x7000u + static_cast<U>(offset) + static_cast<U>(slot);
            worker->channel.PostToWorker(CodeServiceCall, answer);
            worker->channel.WaitAtHost();
            EXPECT_EQ(worker->channel.toHost.code, CodeProcess);
            EXPECT_EQ(worker->channel.toHost.value, answer);
        }
        EXPECT_EQ(host.Log().Size(), 0u) << "nothing reached the host from the worker's thread";
    }
}

// A body that kept the proxy table from its init and calls it on a worker's
// thread: every entry is answered as the worker's own table answers it, the
// carried ones on the host's thread, and nothing reaches the host from the
// worker's thread but 128 and 144.
TEST_F(CarriedCalls, ProxyTableOnAWorkersThreadIsCarriedAsTheWorkersOwnTable) {
    for (const int slot : {0, 5}) {
        SCOPED_TRACE("worker " + std::to_string(slot));
        fixture::SlotWorker worker(slot);
        Start(worker, slot);
        for (int index = 0; index < ServiceEntryCount; ++index) {
            const int offset = 4 * index;
            SCOPED_TRACE("offset " + std::to_string(offset));
            host.Log().Clear();
            Plan = {slot, offset, WordsFor(offset), 0, true};
            if (offset == AnyWordsOffset) {
                Plan.words = {3, 0xB1, 0xB2, 0xB3};
            } else if (offset == RunFunctionOffset) {
                Plan.words[0] = Word(reinterpret_cast<void*>(&Function204));
            }
            worker->PostProcess(&callTable, &info);
            worker->channel.WaitAtHost();
            if (AnsweredWhereCalled(offset)) {
                EXPECT_EQ(worker->channel.toHost.code, CodeProcess) << "answered on the worker";
                EXPECT_EQ(host.Log().Size(), offset == RunFunctionOffset ? 0u : 1u);
                continue;
            }
            ASSERT_EQ(worker->channel.toHost.code, CodeServiceCall);
            const auto& call =
                *reinterpret_cast<const ServiceCallRecord*>(worker->channel.toHost.value);
            EXPECT_EQ(call.offset, offset);
            EXPECT_EQ(std::vector<U>(call.words, call.words + Plan.words.size()), Plan.words);
            const U answer = 0x7100u + static_cast<U>(offset);
            worker->channel.PostToWorker(CodeServiceCall, answer);
            worker->channel.WaitAtHost();
            EXPECT_EQ(worker->channel.toHost.code, CodeProcess);
            EXPECT_EQ(worker->channel.toHost.value, answer);
            EXPECT_EQ(host.Log().Size(), 0u) << "nothing reached the host from the worker's thread";
        }
    }
}

// The body's own FilterTables (the copy its callbacks get, and a copy module's
// own record) mean nothing to the host: wherever they stand among a call's
// words, the host's table of the command stands in their place. Any other
// table is passed as it is.
TEST_F(CarriedCalls, PrivateTablesBecomeTheHostsTableInEveryWord) {
    fixture::SlotWorker worker(2);
    Start(worker, 2);
    FilterTable otherTable{};
    const U own = Word(&worker->body.Table());
    const U module = Word(&copyTable);
    const U host = Word(&callTable);
    for (const auto& [words, expected] : std::vector<std::pair<std::vector<U>, std::vector<U>>>{
             {{own, 1, 2}, {host, 1, 2}},
             {{1, own, module}, {1, host, host}},
             {{Word(&otherTable), 5, 6}, {Word(&otherTable), 5, 6}}}) {
        Plan = {2, 112, words, 0};
        const ServiceCallRecord call = CarriedCall(worker);
        EXPECT_EQ(std::vector<U>(call.words, call.words + 3), expected);
        worker->channel.PostToWorker(CodeServiceCall, 0);
        worker->channel.WaitAtHost();
    }
}

// While one worker waits for its answer, another completes a command.
TEST_F(CarriedCalls, PendingCallHoldsOnlyItsOwnWorker) {
    fixture::SlotWorker first(0);
    fixture::SlotWorker second(1);
    Start(first, 0);
    Start(second, 1);
    Plan = {0, 20, {1}, 0};
    ASSERT_EQ(CarriedCall(first).offset, 20);

    Plan = {1, 20, {2}, 0};
    ASSERT_EQ(CarriedCall(second).offset, 20);
    second->channel.PostToWorker(CodeServiceCall, 2);
    second->channel.WaitAtHost();
    EXPECT_EQ(second->channel.toHost.code, CodeProcess);
    EXPECT_EQ(second->channel.toHost.value, 2u);

    first->channel.PostToWorker(CodeServiceCall, 1);
    first->channel.WaitAtHost();
    EXPECT_EQ(first->channel.toHost.code, CodeProcess);
    EXPECT_EQ(first->channel.toHost.value, 1u);
}

int32_t BRENNIK_CDECL AskingInit(FilterTable*) {
    Plan.answer = CallEntry(EntryOf(Plan.slot, Plan.offset), Plan.words);
    return 5;
}

int32_t BRENNIK_CDECL AskingUpdate(FilterTable*, int32_t) {
    Plan.answer = CallEntry(EntryOf(Plan.slot, Plan.offset), Plan.words);
    return 6;
}

// A copy's init and update run while the host's thread is inside the host's
// own init or update call, which waits for them: what they call is carried
// there as a processing call's is, the frame-cache request too, and the
// command completes with the callback's result once the answer is back.
TEST_F(CarriedCalls, InitAndUpdateCarryTheirCallsToTheHostsThread) {
    fixture::SlotWorker worker(3);
    copyTable.InitCallback = &AskingInit;
    copyTable.UpdateCallback = &AskingUpdate;
    Start(worker, 3);
    for (const int32_t command : {CodeInit, CodeUpdate}) {
        for (const int offset : {20, 176, 180, 200}) {
            SCOPED_TRACE("command " + std::to_string(command) + ", offset " +
                         std::to_string(offset));
            Plan = {3, offset, WordsFor(offset), 0};
            if (command == CodeInit) {
                worker->PostInit(&callTable);
            } else {
                worker->PostUpdate(&callTable, 9);
            }
            worker->channel.WaitAtHost();
            ASSERT_EQ(worker->channel.toHost.code, CodeServiceCall);
            const auto& call =
                *reinterpret_cast<const ServiceCallRecord*>(worker->channel.toHost.value);
            EXPECT_EQ(call.offset, offset);
            EXPECT_EQ(std::vector<U>(call.words, call.words + Plan.words.size()), Plan.words);
            worker->channel.PostToWorker(CodeServiceCall, 0x4400u + static_cast<U>(offset));
            worker->channel.WaitAtHost();
            EXPECT_EQ(worker->channel.toHost.code, command);
            EXPECT_EQ(worker->channel.toHost.value, command == CodeInit ? 5u : 6u);
            EXPECT_EQ(Plan.answer, 0x4400u + static_cast<U>(offset));
        }
    }
    EXPECT_EQ(host.Log().Size(), 0u) << "nothing reached the host from the worker's thread";
}

}  // namespace
