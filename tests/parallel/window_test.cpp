// How the window runs, seen from the host's log and the bodies' probes: a clip
// played in order comes from the workers, each frame fetched once and on the
// host's thread; the services arrive where they belong; and the workers
// really run at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "base/service_table.h"
#include "testbody/tarvex_controls.h"
#include "tests/fixture/case_catalog.h"
#include "tests/fixture/case_player.h"
#include "tests/fixture/expected_paths.h"

namespace fixture {
namespace {

using standin::ServiceCall;

uint32_t Address(const void* p) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p));
}

std::vector<ServiceCall> CallsAt(const std::vector<ServiceCall>& log, int offset) {
    std::vector<ServiceCall> calls;
    std::copy_if(log.begin(), log.end(), std::back_inserter(calls),
                 [offset](const ServiceCall& c) { return c.offset == offset; });
    return calls;
}

// A clip played in order whose processing calls each leave their own log.
struct PlayedClip {
    std::vector<Path> paths;
    std::vector<Outcome> outcomes;
    std::vector<std::vector<ServiceCall>> logs;
};

template <typename Inspect>
PlayedClip PlayInOrder(const Case& c, int workers, Inspect inspect) {
    PlayedClip played;
    played.paths = ExpectedPaths(c, workers);
    CasePlayer session(RigPlugin(workers), c, workers);
    EXPECT_TRUE(session.Ready());
    if (!session.Ready()) {
        return played;
    }
    for (const Action& a : c.script) {
        if (std::optional<Outcome> o = session.Play(a)) {
            played.outcomes.push_back(*o);
            played.logs.push_back(session.Host().Log().Snapshot());
        }
    }
    inspect(session);
    return played;
}

class Window : public ::testing::TestWithParam<int> {};

// Played in order, every frame comes from the window, the clip's last ones
// too: Brennik asks the frame service for each frame once, on the host's
// thread, never for one past the clip, and every body runs on a worker's
// thread (each begins with a service its worker calls on its own thread, so
// the log shows where the bodies ran).
TEST_P(Window, ClipPlayedInOrderComesFromTheWorkers) {
    const int n = GetParam();
    Case c = SmallCase("InOrder", 10);
    c.valuesA.push_back({tarvex::ValueProcessServices, tarvex::Service128});
    AppendFrames(c, Frames(0, 9));
    uint32_t hostThread = 0;
    const PlayedClip played =
        PlayInOrder(c, n, [&](CasePlayer& s) { hostThread = s.Host().ThreadId(); });
    ASSERT_EQ(played.logs.size(), 10u);
    std::multiset<int32_t> fetched;
    std::set<uint32_t> threads;
    for (int32_t f = 0; f < 10; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        EXPECT_EQ(played.paths[f], f < 9 ? Path::Window : Path::Either);
        for (const ServiceCall& call : CallsAt(played.logs[f], FrameServiceOffset)) {
            fetched.insert(static_cast<int32_t>(call.args[2]));
            EXPECT_EQ(call.threadId, hostThread);
        }
        for (const ServiceCall& call : CallsAt(played.logs[f], Service128Offset)) {
            threads.insert(call.threadId);
        }
        for (const BodyRun& run : played.outcomes[f].bodyRuns) {
            EXPECT_FALSE(run.onHostThread) << "frame " << run.frame << " ran on the host's thread";
        }
    }
    const std::vector<int32_t> all = Frames(0, 9);
    EXPECT_EQ(fetched, std::multiset<int32_t>(all.begin(), all.end()));
    EXPECT_EQ(threads.count(hostThread), 0u);
    EXPECT_GT(threads.size(), 1u) << "more than one worker computed the clip";
}

// The body's barrier: every instance waits until WorkerCount instances hold
// frames of the same group of WorkerCount (Frame / WorkerCount), so a window
// that ran its frames one after the other would time out.
TEST_P(Window, WorkersComputeAtOnce) {
    const int n = GetParam();
    constexpr int Groups = 3;
    Case c = SmallCase("Barrier", n * Groups);
    c.valuesA.push_back({tarvex::ValueBarrier, n});
    AppendFrames(c, Frames(0, n * Groups - 1));
    PlayInOrder(c, n, [&](CasePlayer& s) {
        ASSERT_EQ(s.Probes().size(), static_cast<size_t>(n));
        int met = 0;
        for (size_t k = 0; k < s.Probes().size(); ++k) {
            SCOPED_TRACE("worker " + std::to_string(k));
            const tarvex::BodyProbe& p = *s.Probes()[k];
            EXPECT_EQ(p.barrierTimedOut, 0);
            EXPECT_EQ(p.maxInsideProcess, 1) << "two threads shared one body module";
            met += p.barrierMet;
        }
        EXPECT_EQ(met, n * Groups) << "every frame met its group";
    });
}

// Every host call comes to the host's thread, except those a worker makes
// straight from its own (128, 144); 204 runs its function on the worker
// without the host; carried calls name the host's table and handle; a
// worker's frame-cache request asks the host for every body at once.
TEST_P(Window, ServicesArriveWhereTheyBelong) {
    const int n = GetParam();
    Case c = SmallCase("Services", 2 * n);
    c.valuesA.push_back({tarvex::ValueProcessServices, static_cast<int32_t>(tarvex::AllServices)});
    AppendFrames(c, Frames(0, 2 * n - 1));
    uint32_t hostThread = 0;
    uint32_t table = 0;
    const PlayedClip played = PlayInOrder(c, n, [&](CasePlayer& s) {
        hostThread = s.Host().ThreadId();
        table = Address(s.Host().Table());
        for (size_t k = 0; k < s.Probes().size(); ++k) {
            SCOPED_TRACE("worker " + std::to_string(k));
            const tarvex::BodyProbe& p = *s.Probes()[k];
            if (p.processCalls == 0) {
                continue;
            }
            const tarvex::ProbeProcess& last = tarvex::LastProcess(p);
            EXPECT_EQ(p.callback204.calls, p.processCalls);
            EXPECT_EQ(p.callback204.threadId, last.threadId);
            EXPECT_NE(p.callback204.threadId, hostThread);
            EXPECT_EQ(last.services.calledMask, tarvex::AllServices);
        }
    });
    const uint32_t handle = c.format.HostHandle;
    std::multiset<uint32_t> carried180;
    std::multiset<uint32_t> expected180;
    std::multiset<uint32_t> carried168;
    std::multiset<uint32_t> frames200;
    std::multiset<uint32_t> expected200;
    // What the host may be asked to keep: the hook's own count, or one for
    // any body's request, for every body at once.
    std::set<uint32_t> cacheCounts = {static_cast<uint32_t>(n + 4)};
    for (int32_t g = 0; g < 2 * n; ++g) {
        const uint32_t b = tarvex::ProcessServiceBase + g;
        expected180.insert(b);
        expected200.insert({static_cast<uint32_t>(g), static_cast<uint32_t>(g)});
        cacheCounts.insert(static_cast<uint32_t>(n) * (b + 2) + n + 4);
    }
    size_t calls128 = 0;
    size_t calls144 = 0;
    for (const std::vector<ServiceCall>& log : played.logs) {
        for (const ServiceCall& call : log) {
            const bool workerThread =
                call.offset == Service128Offset || call.offset == Service144Offset;
            EXPECT_EQ(call.threadId != hostThread, workerThread) << "offset " << call.offset;
            EXPECT_NE(call.offset, RunFunctionOffset) << "204 reached the host";
            calls128 += call.offset == Service128Offset ? 1 : 0;
            calls144 += call.offset == Service144Offset ? 1 : 0;
            if (call.offset == Service168Offset) {
                carried168.insert(call.args.at(0));
            }
            if (call.offset == CacheRequestOffset) {
                EXPECT_EQ(call.args[0], table);
                EXPECT_EQ(cacheCounts.count(call.args[3]), 1u) << "frames asked: " << call.args[3];
            }
            if (call.offset == Service180Offset || call.offset == FrameServiceOffset) {
                EXPECT_EQ(call.args[0], table);
                EXPECT_EQ(call.args[1], handle);
                (call.offset == Service180Offset ? carried180 : frames200).insert(call.args[2]);
            }
        }
    }
    // Each frame computed once: its body's 180 and 168, and for 200 Brennik's
    // fetch and the body's own call.
    EXPECT_EQ(carried180, expected180);
    EXPECT_EQ(carried168, expected180) << "each body's 168 reaches the host's own";
    EXPECT_EQ(frames200, expected200);
    EXPECT_EQ(calls128, static_cast<size_t>(2 * n));
    EXPECT_EQ(calls144, static_cast<size_t>(2 * n));
}

INSTANTIATE_TEST_SUITE_P(Deliverables, Window, AllWorkerCounts(), WorkersName);

}  // namespace
}  // namespace fixture
