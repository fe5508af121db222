// The init, update and exit hooks as the host meets them: every worker comes
// to life on a body of its own and ends with the exit, whatever callbacks the
// body has.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/plugin_state.h"
#include "base/service_table.h"
#include "standin/host.h"
#include "standin/paths.h"
#include "standin/process_stats.h"
#include "tests/fixture/case_player.h"
#include "tests/fixture/clip.h"
#include "tests/fixture/fatal_guard.h"
#include "tests/fixture/session.h"
#include "tests/fixture/watchdog.h"
#include "tests/fixture/worker_counts.h"
#include "tests/lifecycle/journal_reader.h"

namespace fixture {
namespace {

using namespace tarvex;

class Lifecycle : public testing::TestWithParam<int> {
  protected:
    int N() const { return GetParam(); }
};

// A thread the test can still ask about after it has ended.
struct ThreadWatch {
    explicit ThreadWatch(uint32_t id) : handle(OpenThread(SYNCHRONIZE, FALSE, id)) {}
    ~ThreadWatch() {
        if (handle != nullptr) {
            CloseHandle(handle);
        }
    }
    ThreadWatch(const ThreadWatch&) = delete;
    ThreadWatch& operator=(const ThreadWatch&) = delete;
    bool Ended() const {
        return handle != nullptr && WaitForSingleObject(handle, 0) == WAIT_OBJECT_0;
    }
    HANDLE handle;
};

TEST_P(Lifecycle, InitGivesEveryCopyItsOwnWorkerAndTableAndLeavesWorkerZeroAlone) {
    const uint32_t threadsBefore = standin::ThreadCount();
    Session s(N());
    EXPECT_EQ(s.Init(), InitResult);
    EXPECT_EQ(standin::ThreadCount(), threadsBefore + N());
    // Above its workers, the host's thread is never the one they all wait for.
    EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_ABOVE_NORMAL);

    const BodyProbe* main = s.Main();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->initCalls, 1) << "worker 0 must not run the main body's init again";
    EXPECT_EQ(main->lastInit.threadId, s.hostThread());
    EXPECT_EQ(main->lastInit.table, s.host().Table());
    EXPECT_EQ(main->lastInit.moduleHandle, main->module) << "ModuleHandle before the body's init";
    // The main body's init sees Brennik's proxy, so that a frame-cache request
    // it makes is seen; the host's own table is back once it has returned.
    EXPECT_TRUE(s.InPlugin(main->lastInit.hostServices));
    EXPECT_EQ(s.host().Table()->HostServices, s.host().ServiceTablePointer());

    std::set<HostServiceTable*> tables;
    std::set<uint32_t> threads;
    for (int k = 2; k <= N(); ++k) {
        SCOPED_TRACE("copy " + std::to_string(k));
        const BodyProbe* copy = s.Copy(k);
        ASSERT_NE(copy, nullptr) << "not loaded from the plug-in's directory";
        EXPECT_NE(copy->module, main->module);
        EXPECT_EQ(copy->initCalls, 1);
        const ProbeLifecycle& init = copy->lastInit;
        EXPECT_NE(init.threadId, s.hostThread()) << "a copy's init runs on its worker";
        threads.insert(init.threadId);
        EXPECT_NE(init.table, copy->staticTable) << "the body sees a private copy of its table";
        // What the body alone sees: the main body's module, values of the
        // host's (in stores of the worker's, which the copy's own table names too).
        EXPECT_EQ(init.moduleHandle, main->module);
        EXPECT_NE(init.valuesA, nullptr);
        EXPECT_NE(init.valuesA, s.host().Table()->ValuesA);
        EXPECT_EQ(copy->staticTable->ValuesA, init.valuesA);
        ASSERT_NE(init.hostServices, nullptr);
        EXPECT_NE(init.hostServices, s.host().ServiceTablePointer());
        EXPECT_EQ(copy->staticTable->HostServices, init.hostServices)
            << "the copy's own table names its worker table too";
        tables.insert(init.hostServices);
    }
    EXPECT_EQ(tables.size(), static_cast<size_t>(N() - 1));
    EXPECT_EQ(threads.size(), static_cast<size_t>(N() - 1));

    // The first call opens the window: every worker takes a frame at once.
    // The update has them all done.
    s.host().Process(0);
    s.host().Update(1);
    ASSERT_GE(main->processCalls, 1);
    const ProbeProcess& zero = LastProcess(*main);
    EXPECT_NE(zero.threadId, s.hostThread()) << "worker 0 runs the main body on its thread";
    EXPECT_EQ(threads.count(zero.threadId), 0u);
    EXPECT_NE(zero.table, s.host().Table());
    EXPECT_NE(zero.hostServices, s.host().ServiceTablePointer());
    EXPECT_EQ(tables.count(zero.hostServices), 0u) << "worker 0 has a table of its own";
    EXPECT_EQ(main->maxInsideProcess, 1);
    for (int k = 2; k <= N(); ++k) {
        SCOPED_TRACE("copy " + std::to_string(k));
        const BodyProbe* copy = s.Copy(k);
        ASSERT_GE(copy->processCalls, 1);
        EXPECT_EQ(LastProcess(*copy).threadId, copy->lastInit.threadId);
        EXPECT_EQ(LastProcess(*copy).hostServices, copy->lastInit.hostServices);
        EXPECT_EQ(copy->maxInsideProcess, 1);
    }
}

// Each copy's init reads the host's values, as the main body's does, and may
// use the services answered on its own thread. Seen from those calls: the
// copy's init runs while only the workers before it exist.
TEST_P(Lifecycle, EachCopyIsInitialisedBeforeTheNextWorkerStarts) {
    Session s(N());
    constexpr uint32_t mask = Service128 | Service144 | Service176 | Service204;
    s.host().Table()->ValuesA[ValueInitServices] = mask;
    // A module handle in a copy's own table must not reach the body: the main
    // body's does.
    void* const strayHandle = reinterpret_cast<void*>(0x5A5A0000);
    for (int k = 2; k <= N(); ++k) {
        s.Hold(standin::CopyName(k))->staticTable->ModuleHandle = strayHandle;
    }
    const uint32_t threadsBefore = standin::ThreadCount();
    std::vector<std::pair<uint32_t, uint32_t>> seen;  // thread, threads alive then
    s.host().Services().SetHandler(Service128Offset, [&](const std::vector<uint32_t>& args) {
        seen.emplace_back(GetCurrentThreadId(), standin::ThreadCount());
        return s.host().Services().FormulaAnswer(Service128Offset, args);
    });
    s.Init();
    s.host().Services().ClearHandler(Service128Offset);

    // The main body's init first, on the host's thread before any worker runs.
    ASSERT_EQ(seen.size(), static_cast<size_t>(N()));
    EXPECT_EQ(seen[0], std::make_pair(s.hostThread(), threadsBefore));
    const std::vector<standin::ServiceCall> calls144 = s.host().Log().ByOffset(Service144Offset);
    ASSERT_EQ(calls144.size(), static_cast<size_t>(N()));
    // Every body asks for the same count of frames: the host is asked once,
    // on its own thread, for as many for every body.
    const std::vector<standin::ServiceCall> calls176 = s.host().Log().ByOffset(CacheRequestOffset);
    ASSERT_EQ(calls176.size(), 1u);
    EXPECT_EQ(calls176[0].threadId, s.hostThread());
    EXPECT_EQ(calls176[0].args[3], static_cast<uint32_t>(N() * (InitServiceBase + 2) + N() + 4));
    const std::vector<uint32_t> words144 = {
        static_cast<uint32_t>(reinterpret_cast<uintptr_t>(s.host().Table())), InitServiceBase,
        InitServiceBase + 1, InitServiceBase + 2};
    EXPECT_EQ(calls144[0].args, words144);
    for (int k = 2; k <= N(); ++k) {
        SCOPED_TRACE("copy " + std::to_string(k));
        const BodyProbe* copy = s.Copy(k);
        const ProbeLifecycle& init = copy->lastInit;
        EXPECT_EQ(seen[k - 1].first, init.threadId);
        EXPECT_EQ(seen[k - 1].second, threadsBefore + k) << "workers 0 to " << k - 1 << " only";
        EXPECT_EQ(calls144[k - 1].threadId, init.threadId);
        EXPECT_EQ(calls144[k - 1].args, words144);
        EXPECT_EQ(init.moduleHandle, s.Main()->module);
        EXPECT_EQ(init.services.calledMask, mask);
        EXPECT_EQ(init.services.results[7], 1) << "176";
        EXPECT_EQ(init.services.results[10], 1) << "204";
        EXPECT_EQ(copy->callback204.calls, 1);
        EXPECT_EQ(copy->callback204.threadId, init.threadId);
        EXPECT_EQ(copy->callback204.args[0], 0u);
        EXPECT_EQ(copy->callback204.args[1], 1u);
        EXPECT_EQ(copy->callback204.args[2], InitServiceBase);
        EXPECT_EQ(copy->callback204.args[3], InitServiceBase + 1);
    }
}

TEST_P(Lifecycle, UpdateReachesEveryCopyOnItsWorkerAndEmptiesTheCache) {
    Session s(N());
    s.Init();
    s.host().Process(0);
    const BodyProbe* main = s.Main();
    EXPECT_EQ(s.host().Update(5), UpdateResultBase + 5);
    EXPECT_EQ(main->updateCalls, 1) << "worker 0 must not run the main body's update again";
    EXPECT_EQ(main->lastUpdate.threadId, s.hostThread());
    EXPECT_EQ(main->lastUpdate.table, s.host().Table());
    for (int k = 2; k <= N(); ++k) {
        SCOPED_TRACE("copy " + std::to_string(k));
        const BodyProbe* copy = s.Copy(k);
        EXPECT_EQ(copy->updateCalls, 1);
        EXPECT_EQ(copy->lastUpdate.argument, 5);
        EXPECT_EQ(copy->lastUpdate.threadId, copy->lastInit.threadId);
        EXPECT_EQ(copy->lastUpdate.table, copy->lastInit.table);
    }
    // Frame 1 was computed ahead before the update; now it must be made again,
    // on a worker (the update has every frame in flight done first).
    s.host().Process(1);
    s.host().Update(6);
    std::map<int32_t, int> made;
    for (const BodyProbe* p : {main}) {
        for (int i = 0; i < p->processCalls && i < ProbeRingSize; ++i) {
            made[p->process[i].frame] += p->process[i].threadId != s.hostThread() ? 1 : 0;
        }
    }
    for (int k = 2; k <= N(); ++k) {
        const BodyProbe* p = s.Copy(k);
        for (int i = 0; i < p->processCalls && i < ProbeRingSize; ++i) {
            made[p->process[i].frame] += p->process[i].threadId != s.hostThread() ? 1 : 0;
        }
    }
    EXPECT_EQ(made[1], 2) << "frame 1 before the update and after it";
}

// The exit ends every worker's thread; the bodies, the copies as the main
// body, stay loaded as long as the plug-in, so that a later init finds each
// as the body alone finds itself, and go when the plug-in is freed.
TEST_P(Lifecycle, ExitEndsEveryWorkerAndTheBodiesGoWithThePlugin) {
    const uint32_t threadsBefore = standin::ThreadCount();
    std::vector<std::string> bodies;
    {
        Session s(N());
        s.Init();
        s.host().Process(0);
        std::vector<std::unique_ptr<ThreadWatch>> workers;
        workers.push_back(std::make_unique<ThreadWatch>(LastProcess(*s.Main()).threadId));
        for (int k = 2; k <= N(); ++k) {
            workers.push_back(std::make_unique<ThreadWatch>(s.Copy(k)->lastInit.threadId));
        }
        EXPECT_EQ(s.Exit(), ExitResult);
        EXPECT_EQ(standin::ThreadCount(), threadsBefore);
        for (const auto& w : workers) {
            EXPECT_TRUE(w->Ended());
        }
        bodies.push_back(s.File("tarvex.dll"));
        for (int k = 2; k <= N(); ++k) {
            bodies.push_back(s.CopyFile(k));
        }
        for (const std::string& body : bodies) {
            EXPECT_NE(GetModuleHandleA(body.c_str()), nullptr) << body << " went at exit";
        }
    }
    for (const std::string& body : bodies) {
        EXPECT_TRUE(fixture::UnloadedWithin(body, 10000)) << body << " outlived the plug-in";
    }
}

// A host may read the table it was given after the exit call, and may call
// exit again: the table's texts, values and callbacks stay as they were, and
// a second exit reaches the main body as it would reach the body alone.
TEST_P(Lifecycle, TableOutlivesExitAndASecondExitReachesTheBody) {
    Session s(N());
    ASSERT_TRUE(s.loaded());
    s.Init();
    s.host().Process(0);
    const FilterTable* table = s.host().Table();
    const FilterTable before = *table;
    const std::string name = table->NameText;
    const std::string second = table->SecondText;
    const std::vector<int32_t> valuesA(table->ValuesA, table->ValuesA + table->ValueCountA);
    const std::vector<int32_t> valuesB(table->ValuesB, table->ValuesB + table->ValueCountB);

    EXPECT_EQ(s.Exit(), ExitResult);
    EXPECT_EQ(std::memcmp(table, &before, sizeof before), 0) << "the table changed at exit";
    EXPECT_EQ(table->NameText, name);
    EXPECT_EQ(table->SecondText, second);
    EXPECT_EQ(std::vector<int32_t>(table->ValuesA, table->ValuesA + table->ValueCountA), valuesA);
    EXPECT_EQ(std::vector<int32_t>(table->ValuesB, table->ValuesB + table->ValueCountB), valuesB);

    EXPECT_EQ(s.Exit(), ExitResult) << "a second exit";
    EXPECT_EQ(s.Main()->exitCalls, 2);
    EXPECT_EQ(s.Main()->lastExit.threadId, s.hostThread());
    EXPECT_EQ(table->NameText, name) << "after the second exit";
    for (int k = 2; k <= N(); ++k) {
        EXPECT_EQ(s.Copy(k)->exitCalls, 1) << "copy " << k << ": its exit ran once, at the first";
    }
}

TEST_P(Lifecycle, CopiesExitOnTheHostThreadOnceTheirWorkersHaveEnded) {
    Session s(N());
    const BodyProbe* main = s.Hold("tarvex.dll");
    std::vector<const BodyProbe*> copies;
    for (int k = 2; k <= N(); ++k) {
        copies.push_back(s.Hold(standin::CopyName(k)));
    }
    s.Init();
    s.host().Process(0);
    std::vector<std::unique_ptr<ThreadWatch>> workers;
    for (const BodyProbe* copy : copies) {
        workers.push_back(std::make_unique<ThreadWatch>(copy->lastInit.threadId));
    }
    s.Exit();
    EXPECT_EQ(main->exitCalls, 1);
    EXPECT_EQ(main->lastExit.threadId, s.hostThread());
    EXPECT_EQ(main->lastExit.table, s.host().Table());
    for (size_t i = 0; i < copies.size(); ++i) {
        SCOPED_TRACE("copy " + std::to_string(i + 2));
        EXPECT_EQ(copies[i]->exitCalls, 1);
        EXPECT_EQ(copies[i]->lastExit.threadId, s.hostThread());
        EXPECT_EQ(copies[i]->lastExit.table, copies[i]->lastInit.table);
        EXPECT_EQ(copies[i]->lastExit.initThreadEnded, 1) << "its worker still ran at its exit";
        EXPECT_TRUE(workers[i]->Ended());
    }
}

// A copy's exit runs on the host's thread after its worker has ended, and
// may call any service its table carries: nobody waits on a stopped channel,
// the host's thread answers there and then, as it would answer the body alone.
TEST_P(Lifecycle, CopysExitIsAnsweredOnTheHostThreadForEveryCarriedService) {
    constexpr uint32_t carried =
        Service20 | Service92 | Service100 | Service112 | Service168 | Service180 | Service200;
    Session s(N());
    std::vector<const BodyProbe*> copies;
    for (int k = 2; k <= N(); ++k) {
        copies.push_back(s.Hold(standin::CopyName(k)));
    }
    s.host().Table()->ValuesA[ValueExitServices] = static_cast<int32_t>(carried);
    s.Init();
    s.host().Process(0);  // the copies take the host's values from here on
    s.host().Log().Clear();
    {
        const fixture::Watchdog watchdog(60 * 1000, "the exit call");
        EXPECT_EQ(s.Exit(), ExitResult);
    }
    const uint32_t b = ExitServiceBase;
    const uint32_t table = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(s.host().Table()));
    const struct {
        int bit;  // index in ProbeServices::results
        int offset;
        std::vector<uint32_t> args;
    } answered[] = {{0, Service20Offset, {b}},
                    {1, Service92Offset, {b, b + 1}},
                    {2, Service100Offset, {b}},
                    {3, Service112Offset, {b, b + 1, b + 2}},
                    {6, Service168Offset, {b, b + 1, b + 2, b + 3}},
                    {8, Service180Offset, {table, 0, b}}};
    for (size_t i = 0; i < copies.size(); ++i) {
        SCOPED_TRACE("copy " + std::to_string(i + 2));
        ASSERT_EQ(copies[i]->exitCalls, 1);
        const ProbeServices& seen = copies[i]->lastExit.services;
        EXPECT_EQ(seen.calledMask, carried);
        EXPECT_EQ(seen.missingMask, 0u);
        for (const auto& a : answered) {
            EXPECT_EQ(seen.results[a.bit],
                      static_cast<int32_t>(s.host().Services().FormulaAnswer(a.offset, a.args)))
                << "offset " << a.offset;
        }
    }
    // The main body's exit reaches the host's own table; each copy's calls
    // reach it on the host's thread, the frame service's too (for frame 0,
    // the seed of an exit).
    for (const auto& a : answered) {
        const std::vector<standin::ServiceCall> calls = s.host().Log().ByOffset(a.offset);
        ASSERT_EQ(calls.size(), static_cast<size_t>(N())) << "offset " << a.offset;
        for (const standin::ServiceCall& call : calls) {
            EXPECT_EQ(call.threadId, s.hostThread());
            EXPECT_EQ(call.args, a.args);
        }
    }
    const std::vector<standin::ServiceCall> frames = s.host().Log().ByOffset(FrameServiceOffset);
    ASSERT_EQ(frames.size(), static_cast<size_t>(N()));
    for (const standin::ServiceCall& call : frames) {
        EXPECT_EQ(call.threadId, s.hostThread());
        EXPECT_EQ(call.args.at(0), table);
        EXPECT_EQ(call.args.at(2), 0u);
    }
}

// The order of the hooks' work across every module of one life, from the
// bodies' shared journal: one numbered sequence of loads, unloads, table
// requests, lifecycle callbacks and ends of threads. The main body's own
// table has something at +100, and each copy marks its results with its
// number, so a copy's answer cannot pass for the main body's.
TEST_P(Lifecycle, HooksKeepTheirOrderAcrossEveryModule) {
    constexpr uint32_t OwnMark = 0x0100A100;
    JournalReader journal;  // before any body loads
    ASSERT_TRUE(journal.Ready());
    journal.Shared().ownTable100 = OwnMark;
    journal.Shared().markCopyResults = 1;
    journal.Shared().countThreads = 1;
    const int n = N();
    std::vector<void*> modules;
    std::vector<uint32_t> workers;
    int32_t updateResult = 0;
    int32_t exitResult = 0;
    uint32_t threadsBefore = 0;
    std::string body;
    {
        Session s(n);
        body = s.File("tarvex.dll");
        threadsBefore = standin::ThreadCount();
        s.Init();
        s.host().Process(0);  // a step: worker 0's thread shows in the main body's probe
        modules = {s.Main()->module};
        workers = {LastProcess(*s.Main()).threadId};
        for (int k = 2; k <= n; ++k) {
            modules.push_back(s.Copy(k)->module);
            workers.push_back(s.Copy(k)->lastInit.threadId);
        }
        updateResult = s.host().Update(5).value_or(0);
        exitResult = s.Exit().value_or(0);
        EXPECT_EQ(journal.SequenceOf(JournalUnload, modules[0]), -1)
            << "the main body must outlive the exit call";
    }
    // The plug-in is freed: the bodies go too, once the loader's lock is free.
    ASSERT_TRUE(fixture::UnloadedWithin(body, 10000));
    for (int k = 1; k < n; ++k) {
        const auto copy = static_cast<HMODULE>(modules[k]);
        for (int tries = 0; tries < 100 && journal.SequenceOf(JournalUnload, copy) == -1; ++tries) {
            Sleep(100);
        }
    }
    ASSERT_FALSE(journal.Overflowed());

    auto seq = [&](JournalKind kind, int k) { return journal.SequenceOf(kind, modules[k]); };
    auto end = [&](int k) { return journal.EndOfThread(workers[k]); };
    auto entry = [&](JournalKind kind, int k) { return journal.Find(kind, modules[k]); };
    for (int k = 0; k < n; ++k) {
        SCOPED_TRACE("worker " + std::to_string(k));
        for (JournalKind kind :
             {JournalLoad, JournalTable, JournalUpdate, JournalExit, JournalUnload}) {
            ASSERT_NE(seq(kind, k), -1) << "kind " << kind;
        }
        ASSERT_NE(end(k), -1) << "the worker's thread never ended";
    }
    for (int k = 1; k < n; ++k) {
        SCOPED_TRACE("worker " + std::to_string(k));
        // Init: the worker's channel started before its body was set up, so
        // its thread was there when the copy's table was asked for.
        EXPECT_EQ(entry(JournalTable, k)->threads, threadsBefore + k + 1);
        // The copy's table copy has 0 at +100, whatever the copy's own has.
        EXPECT_EQ(entry(JournalInit, k)->table100, 0u);
        // Update: the main body's first, and the hook answers with its result.
        EXPECT_LT(seq(JournalUpdate, 0), seq(JournalUpdate, k));
        EXPECT_EQ(entry(JournalUpdate, k)->result, UpdateResultBase + 5 + ((k + 1) << 24));
        // Exit: the worker's thread ended before its copy's exit and free.
        EXPECT_LT(end(k), seq(JournalExit, k));
        EXPECT_LT(end(k), seq(JournalUnload, k));
    }
    EXPECT_EQ(entry(JournalExit, 0)->table100, OwnMark) << "the main body's own table";
    EXPECT_EQ(updateResult, UpdateResultBase + 5);
    EXPECT_EQ(exitResult, ExitResult);
    for (int k = 0; k < n; ++k) {
        SCOPED_TRACE("worker " + std::to_string(k));
        // The main body's exit ran while every worker still ran.
        EXPECT_LT(seq(JournalExit, 0), end(k));
        // Workers end in slot order.
        if (k > 0) {
            EXPECT_LT(end(k - 1), end(k));
        }
        // Every body was freed after every worker was gone, from a thread of
        // its own: never inside the loader's lock of the plug-in's unload.
        EXPECT_GT(seq(JournalUnload, k), end(n - 1));
        EXPECT_NE(entry(JournalUnload, k)->threadId, GetCurrentThreadId());
    }
}

// Brennik raises the host's thread above its workers while they live; the
// priority the host gave its thread is the host's, and it gets it back at the
// exit, and at a free without exit.
TEST_P(Lifecycle, TheHostsThreadGetsItsPriorityBack) {
    const int hostsOwn = THREAD_PRIORITY_BELOW_NORMAL;
    for (const bool exitFirst : {true, false}) {
        SCOPED_TRACE(exitFirst ? "exit" : "free without exit");
        ASSERT_TRUE(SetThreadPriority(GetCurrentThread(), hostsOwn));
        {
            standin::Host host(RigPlugin(N()), SmallClip(), Guarded());
            ASSERT_TRUE(host.Loaded());
            EXPECT_EQ(host.Init(), InitResult);
            EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_ABOVE_NORMAL);
            host.Process(0);
            if (exitFirst) {
                EXPECT_EQ(host.Exit(), ExitResult);
                EXPECT_EQ(GetThreadPriority(GetCurrentThread()), hostsOwn) << "after the exit";
                // A later init raises it again, and its exit puts it back again.
                EXPECT_EQ(host.Init(), InitResult);
                EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_ABOVE_NORMAL);
                EXPECT_EQ(host.Exit(), ExitResult);
            }
        }  // the host frees the plug-in
        EXPECT_EQ(GetThreadPriority(GetCurrentThread()), hostsOwn);
    }
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL);
}

// A host that holds tarvex.dll itself, or loads the plug-in again before the
// thread that frees the body has run, keeps the body's table past the
// plug-in's life: the body gets its own callbacks and Flags back at the
// plug-in's unload (the interposed bit as the body had it, set or not), and
// the plug-in loaded again hooks the table afresh and computes the same
// frames as the first life.
TEST_P(Lifecycle, ABodyThatOutlivesThePluginGetsItsTableBackAndServesTheNextLife) {
    PluginDir dir(N(), "tarvex.dll");
    ASSERT_TRUE(dir.Ready());
    const standin::ClipFormat clip = SmallClip();
    {
        standin::Module body(dir.BodyPath());
        auto getTable = reinterpret_cast<GetFilterTableFn>(body.Proc("GetFilterTable"));
        ASSERT_NE(getTable, nullptr);
        FilterTable* own = getTable();
        const uint32_t bodysFlags = own->Flags & ~FlagInterposed;
        for (uint32_t flags : {bodysFlags, bodysFlags | FlagInterposed}) {
            SCOPED_TRACE("the body's Flags " + std::to_string(flags));
            own->Flags = flags;
            const FilterTable made = *own;
            std::vector<std::vector<standin::ProcessResult>> lives;
            for (int life = 1; life <= 2; ++life) {
                SCOPED_TRACE("life " + std::to_string(life));
                {
                    standin::Host host(dir.PluginPath(), clip, Guarded());
                    ASSERT_TRUE(host.Loaded());
                    ASSERT_EQ(host.Table(), own);
                    EXPECT_NE(own->ProcessCallback, made.ProcessCallback) << "hooked afresh";
                    EXPECT_EQ(host.Init(), InitResult);
                    lives.push_back(host.RunClip({0, 1, 2, clip.FrameCount - 1}));
                    EXPECT_EQ(host.Exit(), ExitResult);
                }  // the host frees the plug-in; the body stays loaded
#define EXPECT_BODYS_OWN(field, member, always) \
    EXPECT_EQ(own->field, made.field) << #field " after the plug-in's unload";
                BRENNIK_CALLBACK_FIELDS(EXPECT_BODYS_OWN)
#undef EXPECT_BODYS_OWN
                EXPECT_EQ(own->Flags, flags) << "Flags after the plug-in's unload";
            }
            ASSERT_EQ(lives.size(), 2u);
            for (size_t i = 0; i < lives[0].size(); ++i) {
                SCOPED_TRACE("frame " + std::to_string(lives[0][i].frame));
                EXPECT_EQ(lives[0][i].result, 1);
                EXPECT_EQ(lives[1][i].result, lives[0][i].result);
                EXPECT_EQ(lives[1][i].pixels, lives[0][i].pixels);
            }
        }
    }
    EXPECT_TRUE(UnloadedWithin(dir.BodyPath(), 10000));
    for (int k = 2; k <= N(); ++k) {
        EXPECT_TRUE(UnloadedWithin(dir.Path() + "\\" + standin::CopyName(k), 10000))
            << "copy " << k;
    }
}

TEST_P(Lifecycle, BodyWithoutLifecycleCallbacksStillRunsOnEveryWorker) {
    const uint32_t threadsBefore = standin::ThreadCount();
    PluginDir dir(N(), "tarvex_nolifecycle.dll");
    {
        Session s(N(), dir.Path());
        EXPECT_EQ(s.Init(), 1);
        EXPECT_EQ(standin::ThreadCount(), threadsBefore + N());
        s.host().Process(0);
        EXPECT_EQ(s.host().Update(3), 1);  // every frame in flight done first
        for (int k = 2; k <= N(); ++k) {
            const BodyProbe* copy = s.Copy(k);
            ASSERT_NE(copy, nullptr) << "copy " << k;
            ASSERT_GE(copy->processCalls, 1);
            EXPECT_NE(LastProcess(*copy).threadId, s.hostThread());
        }
        EXPECT_EQ(s.Exit(), 1);
        EXPECT_EQ(standin::ThreadCount(), threadsBefore);
    }
    EXPECT_TRUE(fixture::UnloadedWithin(dir.BodyPath(), 10000));
    for (int k = 2; k <= N(); ++k) {
        EXPECT_TRUE(fixture::UnloadedWithin(dir.Path() + "\\" + standin::CopyName(k), 10000))
            << "copy " << k;
    }
}

// A whole life through the deliverable gives what the body alone gives.
TEST_P(Lifecycle, WholeLifeMatchesTheBodyAlone) {
    standin::Host alone(standin::BodyPath("tarvex.dll"), standin::ClipFormat{});
    Session s(N());
    for (FilterTable* t : {alone.Table(), s.host().Table()}) {
        t->ValuesA[ValueTint] = 3;
        t->ValuesA[ValueInitResult] = 0x515;
        t->ValuesA[ValueExitResult] = 0x616;
    }
    const std::vector<int32_t> frames = standin::MakeOrder(standin::Order::Sequential, 12);
    EXPECT_EQ(s.Init(), alone.Init());
    for (int round = 0; round < 2; ++round) {
        const std::vector<standin::ProcessResult> want = alone.RunClip(frames);
        const std::vector<standin::ProcessResult> got = s.host().RunClip(frames);
        for (size_t i = 0; i < frames.size(); ++i) {
            EXPECT_EQ(got[i].result, want[i].result) << "round " << round << " frame " << i;
            EXPECT_EQ(got[i].checksum, want[i].checksum) << "round " << round << " frame " << i;
        }
        EXPECT_EQ(s.host().Update(round + 7), alone.Update(round + 7));
        for (FilterTable* t : {alone.Table(), s.host().Table()}) {
            t->ValuesA[ValueTint] = 9;
        }
    }
    EXPECT_EQ(s.Exit(), alone.Exit());
}

INSTANTIATE_TEST_SUITE_P(Deliverables, Lifecycle, fixture::AllWorkerCounts(), fixture::WorkersName);

}  // namespace
}  // namespace fixture
