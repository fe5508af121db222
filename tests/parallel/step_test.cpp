// How a step runs, seen from the host's log and the bodies' probes: which
// calls are steps, hits and direct calls, the order of the frame fetches, the
// threads the services arrive on and that the workers really run at once.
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

// Position of the first or last call at offset in the log, or -1.
int FirstAt(const std::vector<ServiceCall>& log, int offset) {
    for (size_t i = 0; i < log.size(); ++i) {
        if (log[i].offset == offset) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int LastAt(const std::vector<ServiceCall>& log, int offset) {
    for (size_t i = log.size(); i-- > 0;) {
        if (log[i].offset == offset) {
            return static_cast<int>(i);
        }
    }
    return -1;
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

class Step : public ::testing::TestWithParam<int> {};

// Played in order, each step is answered by the frame service for its frames
// in order and on the host's thread, before any worker's body makes a call;
// a hit calls neither the host nor a body; the end of the clip runs directly.
TEST_P(Step, CallPatternOfAClipPlayedInOrder) {
    const int n = GetParam();
    Case c = SmallCase("InOrder", 10);
    // The body's first act in each call: a service that every worker calls
    // straight from its own thread, so the log shows when the bodies began.
    c.valuesA.push_back({tarvex::ValueProcessServices, tarvex::Service128});
    AppendFrames(c, Frames(0, 9));
    uint32_t hostThread = 0;
    const PlayedClip played =
        PlayInOrder(c, n, [&](CasePlayer& s) { hostThread = s.Host().ThreadId(); });
    ASSERT_EQ(played.logs.size(), 10u);
    if (n == 4) {
        // Ten frames with four workers, spelled out: two steps, each followed by
        // three hits, then two frames too near the end for a step.
        const std::vector<Path> example = {Path::Step,   Path::Hit,   Path::Hit, Path::Hit,
                                           Path::Step,   Path::Hit,   Path::Hit, Path::Hit,
                                           Path::Direct, Path::Direct};
        EXPECT_EQ(played.paths, example);
    }
    for (int32_t f = 0; f < 10; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f) + ", " + PathName(played.paths[f]));
        const std::vector<ServiceCall>& log = played.logs[f];
        const Path path = played.paths[f];
        EXPECT_EQ(played.outcomes[f].bodyRuns.size(), static_cast<size_t>(BodyCallsOf(path, n)));
        std::vector<int32_t> fetched;
        for (const ServiceCall& call : CallsAt(log, FrameServiceOffset)) {
            fetched.push_back(static_cast<int32_t>(call.args[2]));
            EXPECT_EQ(call.threadId, hostThread);
        }
        const std::vector<ServiceCall> starts = CallsAt(log, Service128Offset);
        std::set<uint32_t> threads;
        for (const ServiceCall& call : starts) {
            threads.insert(call.threadId);
        }
        switch (path) {
            case Path::Step:
                EXPECT_EQ(fetched, Frames(f, f + n - 1));
                EXPECT_LT(LastAt(log, FrameServiceOffset), FirstAt(log, Service128Offset));
                EXPECT_EQ(starts.size(), static_cast<size_t>(n));
                EXPECT_EQ(threads.size(), static_cast<size_t>(n)) << "one thread per worker";
                EXPECT_EQ(threads.count(hostThread), 0u);
                break;
            case Path::Hit:
                EXPECT_TRUE(fetched.empty());
                EXPECT_TRUE(starts.empty());
                break;
            default:
                EXPECT_EQ(fetched, std::vector<int32_t>{f});
                EXPECT_EQ(threads, std::set<uint32_t>{hostThread});
                break;
        }
    }
}

// The body's barrier: every instance of a step waits until all WorkerCount
// have entered their processing callbacks, so a step that ran them one after
// the other would time out. Steps start at multiples of WorkerCount and the
// clip has no direct tail, so every body call is part of a step.
TEST_P(Step, AllWorkersOfAStepRunAtOnce) {
    const int n = GetParam();
    constexpr int Steps = 3;
    Case c = SmallCase("Barrier", n * Steps);
    c.valuesA.push_back({tarvex::ValueBarrier, n});
    AppendFrames(c, Frames(0, n * Steps - 1));
    const PlayedClip played = PlayInOrder(c, n, [&](CasePlayer& s) {
        ASSERT_EQ(s.Probes().size(), static_cast<size_t>(n));
        for (size_t k = 0; k < s.Probes().size(); ++k) {
            SCOPED_TRACE("worker " + std::to_string(k));
            const tarvex::BodyProbe& p = *s.Probes()[k];
            EXPECT_EQ(p.barrierTimedOut, 0);
            EXPECT_EQ(p.barrierMet, Steps);
            EXPECT_EQ(p.maxInsideProcess, 1) << "two threads shared one body module";
        }
    });
    EXPECT_EQ(std::count(played.paths.begin(), played.paths.end(), Path::Step), Steps);
}

// During a step every host call comes to the host's thread, except those a
// worker makes straight from its own (128, 144); 204 runs its function on
// the worker without the host; carried calls name the host's table and
// handle; a worker's frame-cache request asks the host for every body at once.
TEST_P(Step, ServicesOfAStepArriveWhereTheyBelong) {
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
            const tarvex::ProbeProcess& last = tarvex::LastProcess(p);
            EXPECT_EQ(p.callback204.calls, 2);
            EXPECT_EQ(p.callback204.threadId, last.threadId);
            EXPECT_NE(p.callback204.threadId, hostThread);
            EXPECT_EQ(last.services.calledMask, tarvex::AllServices);
        }
    });
    const uint32_t handle = c.format.HostHandle;
    for (size_t i = 0; i < played.logs.size(); ++i) {
        const int32_t f = static_cast<int32_t>(i);
        if (played.paths[i] != Path::Step) {
            EXPECT_EQ(played.paths[i], Path::Hit);
            EXPECT_TRUE(played.logs[i].empty()) << "a hit called the host, frame " << f;
            continue;
        }
        SCOPED_TRACE("step at frame " + std::to_string(f));
        std::multiset<uint32_t> carried180;
        std::multiset<uint32_t> expected180;
        std::multiset<uint32_t> carried168;
        std::multiset<uint32_t> expected168;
        std::multiset<uint32_t> frames200;
        std::multiset<uint32_t> expected200;
        // What the host may be asked to keep: the hook's own count, or one for
        // any body's request of this step, for every body at once.
        std::set<uint32_t> cacheCounts = {static_cast<uint32_t>(n + 4)};
        for (int32_t g = f; g < f + n; ++g) {
            const uint32_t b = tarvex::ProcessServiceBase + g;
            expected180.insert(b);
            expected168.insert(b);
            expected200.insert({static_cast<uint32_t>(g), static_cast<uint32_t>(g)});
            cacheCounts.insert(static_cast<uint32_t>(n) * (b + 2) + n + 4);
        }
        for (const ServiceCall& call : played.logs[i]) {
            const bool workerThread =
                call.offset == Service128Offset || call.offset == Service144Offset;
            EXPECT_EQ(call.threadId != hostThread, workerThread) << "offset " << call.offset;
            EXPECT_NE(call.offset, RunFunctionOffset) << "204 reached the host";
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
        EXPECT_EQ(carried180, expected180);
        EXPECT_EQ(carried168, expected168) << "each body's 168 reaches the host's own";
        EXPECT_EQ(frames200, expected200) << "each frame: Brennik's fetch and the body's call";
        EXPECT_EQ(CallsAt(played.logs[i], Service128Offset).size(), static_cast<size_t>(n));
        EXPECT_EQ(CallsAt(played.logs[i], Service144Offset).size(), static_cast<size_t>(n));
    }
}

INSTANTIATE_TEST_SUITE_P(Deliverables, Step, AllWorkerCounts(), WorkersName);

}  // namespace
}  // namespace fixture
