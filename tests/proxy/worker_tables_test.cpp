// The eight worker service tables: which entries each fills, which run where,
// and that a carried call reaches the worker of its own slot.
#include "proxy/worker_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>

#include "base/service_table.h"
#include "proxy/proxy_state.h"
#include "standin/service_table.h"
#include "tests/fixture/slot_worker.h"
#include "workers/channel_code.h"
#include "workers/frame_worker.h"

namespace {

using U = uint32_t;

constexpr int Filled[] = {20, 92, 100, 112, 128, 144, 168, 176, 180, 200, 204};
// Answered without a worker of their own: the same function in every table.
constexpr int Shared[] = {128, 144, 176, 204};
constexpr int Carried[] = {20, 92, 100, 112, 168, 180, 200};

void* Entry(int slot, int offset) {
    return EntryAt(WorkerServiceTableAddress(slot), offset);
}

template <typename... Args>
U Call(int slot, int offset, Args... args) {
    return reinterpret_cast<U(BRENNIK_CDECL*)(Args...)>(Entry(slot, offset))(args...);
}

bool IsFilled(int offset) {
    return std::find(std::begin(Filled), std::end(Filled), offset) != std::end(Filled);
}

TEST(WorkerTables, EachOfTheEightFillsExactlyTheElevenEntries) {
    std::set<const HostServiceTable*> tables;
    for (int slot = 0; slot < MaxWorkerSlots; ++slot) {
        SCOPED_TRACE("table " + std::to_string(slot));
        const HostServiceTable* t = WorkerServiceTableAddress(slot);
        tables.insert(t);
        for (int word = 0; word < ServiceTableWords; ++word) {
            const bool filled = word < ServiceEntryCount && IsFilled(4 * word);
            EXPECT_EQ(t->entries[word] != nullptr, filled) << "offset " << 4 * word;
        }
        for (int offset : Shared) {
            EXPECT_EQ(Entry(slot, offset), Entry(0, offset)) << "offset " << offset;
        }
        for (int other = 0; other < slot; ++other) {
            for (int offset : Carried) {
                EXPECT_NE(Entry(slot, offset), Entry(other, offset))
                    << "offset " << offset << " shared with table " << other;
            }
        }
    }
    EXPECT_EQ(tables.size(), static_cast<size_t>(MaxWorkerSlots));
}

// Restores the module-wide state the direct entries read.
class DirectEntries : public testing::Test {
  protected:
    fixture::RestoreGlobals globals{SavedHostServices, InitFilterTable};
    void SetUp() override {
        SavedHostServices = host.Table();
        InitFilterTable = &initTable;
    }
    void TearDown() override {
        SavedHostServices = nullptr;
        InitFilterTable = nullptr;
    }
    standin::ServiceTable host;
    FilterTable initTable{};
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

TEST_F(DirectEntries, RunOnTheCallingThread) {
    const U init = static_cast<U>(reinterpret_cast<uintptr_t>(&initTable));
    for (int slot = 0; slot < MaxWorkerSlots; ++slot) {
        SCOPED_TRACE("table " + std::to_string(slot));
        host.Log().Clear();
        Last204 = {};
        DWORD caller = 0;
        U r128 = 0, r144 = 0, r176 = 0, r204 = 0;
        std::thread worker([&] {
            caller = GetCurrentThreadId();
            r128 = Call(slot, 128, U{11}, U{12}, U{13});
            r144 = Call(slot, 144, U{0x5EED}, U{21}, U{22}, U{23});
            r176 = Call(slot, 176, U{1}, U{2}, U{3}, U{99}, U{5});
            r204 = Call(slot, 204, static_cast<U>(reinterpret_cast<uintptr_t>(&Function204)), U{31},
                        U{32});
        });
        worker.join();

        const std::vector<standin::ServiceCall> calls = host.Log().Snapshot();
        ASSERT_EQ(calls.size(), 2u) << "176 and 204 never reach the host";
        EXPECT_EQ(calls[0].offset, 128);
        EXPECT_EQ(calls[0].args, (std::vector<U>{11, 12, 13}));
        EXPECT_EQ(calls[0].threadId, caller);
        EXPECT_EQ(r128, host.FormulaAnswer(128, {11, 12, 13}));
        EXPECT_EQ(calls[1].offset, 144);
        EXPECT_EQ(calls[1].args, (std::vector<U>{init, 21, 22, 23})) << "the init call's table";
        EXPECT_EQ(calls[1].threadId, caller);
        EXPECT_EQ(r144, host.FormulaAnswer(144, {init, 21, 22, 23}));
        EXPECT_EQ(r176, 1u);
        EXPECT_EQ(r204, 1u) << "whatever the function answers";
        EXPECT_EQ(Last204.calls, 1);
        EXPECT_EQ(Last204.thread, caller);
        EXPECT_EQ(std::vector<U>(Last204.args, Last204.args + 4), (std::vector<U>{0, 1, 31, 32}));
    }
}

// Calls one entry of its slot's table on the worker thread whenever a command
// arrives, and completes the command with the entry's answer.
class EntryCaller : public CommandHandler {
  public:
    EntryCaller(WorkerChannel& channel, int slot) : channel_(channel), slot_(slot) {}
    int offset = 0;
    void HandleCommand() override {
        U r = 0;
        switch (offset) {
            case 20:
            case 100:
                r = Call(slot_, offset, U{0xA1});
                break;
            case 92:
                r = Call(slot_, offset, U{0xA1}, U{0xB2});
                break;
            case 112:
            case 168:
            case 180:
                r = Call(slot_, offset, U{0xA1}, U{0xB2}, U{0xC3});
                break;
            case 200:
                r = Call(slot_, offset, U{0xA1}, U{0xB2}, U{0xC3}, U{0xD4}, U{0xE5});
                break;
        }
        channel_.PostToHost(CodeProcess, r);
    }

  private:
    WorkerChannel& channel_;
    int slot_;
};

struct CarriedCase {
    int offset;
    int32_t code;
    std::vector<U> words;  // what reaches the host's thread
    bool byRecord;         // hostValue points at the words
};

const std::vector<CarriedCase> CarriedCases = {
    {20, CodeService20, {0xA1}, false},
    {92, CodeService92, {0xA1, 0xB2}, true},
    {100, CodeService100, {0xA1}, false},
    {112, CodeService112, {0xA1, 0xB2, 0xC3}, true},
    {168, CodeService180, {0xC3}, false},
    {180, CodeService180, {0xC3}, false},
    {200, CodeService200, {0xC3, 0xD4, 0xE5}, true},
};

TEST(CarriedEntries, ReachTheWorkerOfTheirOwnSlotAndReturnItsAnswer) {
    for (int slot = 0; slot < MaxWorkerSlots; ++slot) {
        SCOPED_TRACE("table " + std::to_string(slot));
        fixture::SlotWorker worker(slot);
        EntryCaller caller(worker->channel, slot);
        worker->channel.Start(&caller);
        for (const CarriedCase& c : CarriedCases) {
            SCOPED_TRACE("offset " + std::to_string(c.offset));
            caller.offset = c.offset;
            worker->channel.PostToWorker(CodeProcess, 0);
            worker->channel.WaitAtHost();
            ASSERT_EQ(worker->channel.hostCode, c.code);
            const U value = worker->channel.hostValue;
            if (c.byRecord) {
                const U* record = reinterpret_cast<const U*>(value);
                EXPECT_EQ(std::vector<U>(record, record + c.words.size()), c.words);
            } else {
                EXPECT_EQ(value, c.words[0]);
            }
            const U answer = 0x7000u + static_cast<U>(c.offset) + static_cast<U>(slot);
            worker->channel.PostToWorker(c.code, answer);
            worker->channel.WaitAtHost();
            EXPECT_EQ(worker->channel.hostCode, CodeProcess);
            EXPECT_EQ(worker->channel.hostValue, answer);
        }
    }
}

// While one worker waits for its answer, another completes a command.
TEST(CarriedEntries, PendingRequestHoldsOnlyItsOwnWorker) {
    fixture::SlotWorker workers[2] = {fixture::SlotWorker(0), fixture::SlotWorker(1)};
    EntryCaller callers[2] = {{workers[0]->channel, 0}, {workers[1]->channel, 1}};
    for (int k = 0; k < 2; ++k) {
        workers[k]->channel.Start(&callers[k]);
        callers[k].offset = 20;
    }
    workers[0]->channel.PostToWorker(CodeProcess, 0);
    workers[0]->channel.WaitAtHost();
    ASSERT_EQ(workers[0]->channel.hostCode, CodeService20);

    workers[1]->channel.PostToWorker(CodeProcess, 0);
    workers[1]->channel.WaitAtHost();
    ASSERT_EQ(workers[1]->channel.hostCode, CodeService20);
    workers[1]->channel.PostToWorker(CodeService20, 2);
    workers[1]->channel.WaitAtHost();
    EXPECT_EQ(workers[1]->channel.hostCode, CodeProcess);
    EXPECT_EQ(workers[1]->channel.hostValue, 2u);

    workers[0]->channel.PostToWorker(CodeService20, 1);
    workers[0]->channel.WaitAtHost();
    EXPECT_EQ(workers[0]->channel.hostCode, CodeProcess);
    EXPECT_EQ(workers[0]->channel.hostValue, 1u);
}

}  // namespace
