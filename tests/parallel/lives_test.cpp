// Many lives of each deliverable in one process, from load to free, with and
// without the table, init, frames, update and exit: together they must give
// back every thread, handle and committed page they took. What the system
// itself keeps is measured on the body modules alone, loaded and freed as
// often as the lives load them; the plug-in never serves as its own baseline.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "standin/host.h"
#include "standin/paths.h"
#include "standin/process_stats.h"
#include "testbody/tarvex_controls.h"
#include "tests/fixture/case_catalog.h"
#include "tests/fixture/case_player.h"
#include "tests/fixture/clip.h"
#include "tests/fixture/fatal_guard.h"
#include "tests/fixture/session.h"
#include "tests/fixture/watchdog.h"

namespace fixture {
namespace {

// Each life of w8 takes about 0.7 s under Wine (loads, threads, 25
// frames), and the lives of every shape and build run at once with the rest.
constexpr int Lives = 40;
// What the lives may hold beyond the same loads of the body modules: no thread,
// no handle, and two 64 KiB steps of a heap's growth (under Wine 8 one such step
// is seen once in a process, after however many lives). One life's look-ahead
// blocks (2 x (WorkerCount - 1) blocks of 136 rows of 2 KB) are far beyond
// this, and so is 3.5 KiB left by each of the lives.
constexpr int64_t HandleSlack = 0;
constexpr int64_t CommittedSlack = 128 * 1024;

// The steps of a life beyond the load and the free.
enum LifeStep : unsigned {
    GetTable = 1u << 0,  // GetFilterTable, which loads the main body
    Init = 1u << 1,      // starts the workers and loads the numbered copies
    Frames = 1u << 2,    // steps, hits and a direct call, with host services
    Update = 1u << 3,
    Exit = 1u << 4,
    UpdateFirst = 1u << 5,  // an update before init: no worker is there to tell yet
    InitAgain = 1u << 6,    // a second init without exit: no new workers, no new copies
    // The body refuses to start: its own init fails (no worker starts, no
    // copy is loaded), or only its copies' do (each copy's thread ends at once).
    BodyRefuses = 1u << 7,
    CopiesRefuse = 1u << 8,
};

struct LifeShape {
    const char* name;
    unsigned steps;
};

const LifeShape Shapes[] = {
    {"LoadAndFree", 0},
    {"TableAndExit", GetTable | Exit},
    {"InitAndExit", GetTable | Init | Exit},
    {"WholeLife", GetTable | Init | Frames | Update | Exit},
    {"UpdateBeforeInit", GetTable | UpdateFirst | Init | Frames | Update | Exit},
    {"InitTwice", GetTable | Init | InitAgain | Frames | Update | Exit},
    // Freed without exit before init: the next load finds the body's table
    // as the body gives it, not with the hooks of the last life.
    {"FreeWithoutExit", GetTable | Frames},
    // A body whose init fails, freed without exit, leaves nothing behind, as
    // the body alone would not.
    {"RefusedAndFreedWithoutExit", GetTable | BodyRefuses | Init | Frames},
    {"CopiesRefuse", GetTable | CopiesRefuse | Init | Frames | Update | Exit},
    // Freed without exit while the workers compute ahead: they finish their
    // frames and their threads end without running the plug-in's code.
    {"ComputingAheadAndFreedWithoutExit", GetTable | Init | Frames},
};

// Frames large enough that the look-ahead blocks of one life are beyond the slack.
standin::ClipFormat LifeClip(int n) {
    return fixture::MakeClip(512, 128, 0, 3 * n + 1);
}

void LoadAndFree(const std::string& path) {
    const HMODULE module = LoadLibraryA(path.c_str());
    ASSERT_NE(module, nullptr) << path << ": error " << GetLastError();
    FreeLibrary(module);
}

void LiveWithTable(int n, unsigned steps) {
    const standin::ClipFormat clip = LifeClip(n);
    standin::Host host(RigPlugin(n), clip, Guarded());
    ASSERT_TRUE(host.Loaded());
    host.Table()->ValuesA[tarvex::ValueProcessServices] = static_cast<int32_t>(tarvex::AllServices);
    if ((steps & BodyRefuses) != 0) {
        host.Table()->ValuesA[tarvex::ValueInitFailsFrom] = 1;
    }
    if ((steps & CopiesRefuse) != 0) {
        host.Table()->ValuesA[tarvex::ValueOneInstance] = 1;
    }
    if ((steps & UpdateFirst) != 0) {
        ASSERT_EQ(host.Update(2), tarvex::UpdateResultBase + 2);
    }
    if ((steps & Init) != 0) {
        ASSERT_EQ(host.Init(), (steps & BodyRefuses) != 0 ? 0 : tarvex::InitResult);
    }
    if ((steps & InitAgain) != 0) {
        ASSERT_EQ(host.Init(), tarvex::InitResult);
    }
    if ((steps & Frames) != 0) {
        // Consecutive frames make steps and hits (before init, direct calls);
        // frame 0 again after them is a jump back, computed alone.
        for (int32_t f = 0; f < clip.FrameCount; ++f) {
            ASSERT_TRUE(host.Process(f).called);
        }
    }
    if ((steps & Update) != 0) {
        ASSERT_TRUE(host.Update(1).has_value());
    }
    if ((steps & Frames) != 0) {
        ASSERT_TRUE(host.Process(0).called);
    }
    if ((steps & Exit) != 0) {
        ASSERT_EQ(host.Exit(), tarvex::ExitResult);
    }
}

void Live(int n, unsigned steps) {
    if ((steps & GetTable) == 0) {
        LoadAndFree(RigPlugin(n));
        return;
    }
    const uint32_t threadsBefore = standin::ThreadCount();
    LiveWithTable(n, steps);
    // Freed after GetFilterTable, the plug-in hands the main body, and each
    // copy it loaded, to a thread of its own, which frees it once the
    // loader's lock is released: the life has ended when the bodies are gone
    // and those threads with them.
    ASSERT_TRUE(fixture::UnloadedWithin(standin::RigPath(n, "tarvex.dll"), 10000));
    for (int k = 2; k <= n; ++k) {
        ASSERT_TRUE(
            fixture::UnloadedWithin(standin::RigPath(n, standin::CopyName(k).c_str()), 10000))
            << standin::CopyName(k) << " outlived the plug-in";
    }
    const DWORD start = GetTickCount();
    while (standin::ThreadCount() > threadsBefore && GetTickCount() - start < 10000) {
        Sleep(5);
    }
}

// The body modules a life loads besides the plug-in: the main body with the
// table, the numbered copies at init.
void LoadAndFreeBodies(int n, unsigned steps) {
    if ((steps & GetTable) != 0) {
        LoadAndFree(standin::RigPath(n, "tarvex.dll"));
    }
    // A body that refuses to start has no copies loaded.
    for (int k = 2; k <= n && (steps & Init) != 0 && (steps & BodyRefuses) == 0; ++k) {
        LoadAndFree(standin::RigPath(n, standin::CopyName(k).c_str()));
    }
}

struct Held {
    int64_t committed;
    int64_t handles;
    int64_t threads;

    Held operator-(const Held& earlier) const {
        return {committed - earlier.committed, handles - earlier.handles,
                threads - earlier.threads};
    }
};

Held HeldNow() {
    return {static_cast<int64_t>(standin::CommittedPrivateBytes()),
            static_cast<int64_t>(standin::OpenHandleCount()),
            static_cast<int64_t>(standin::ThreadCount())};
}

using LivesParam = std::tuple<int, LifeShape>;

class RepeatedLives : public testing::TestWithParam<LivesParam> {};

TEST_P(RepeatedLives, GiveBackEveryThreadHandleAndPage) {
    const auto& [n, shape] = GetParam();
    // Below the test program's own limit, so that the part that hung is named.
    const fixture::Watchdog watchdog(
        120 * 1000, std::string("the ") + shape.name + " lives of W" + std::to_string(n));
    // One of each first: what a process sets up once and keeps (its heap, the
    // loader's caches) is no life's to give back.
    Live(n, shape.steps);
    LoadAndFreeBodies(n, shape.steps);
    ASSERT_FALSE(HasFatalFailure());

    const Held start = HeldNow();
    for (int i = 0; i < Lives && !HasFatalFailure(); ++i) {
        LoadAndFreeBodies(n, shape.steps);
    }
    const Held bodies = HeldNow();
    for (int i = 0; i < Lives && !HasFatalFailure(); ++i) {
        Live(n, shape.steps);
    }
    const Held lives = HeldNow();
    ASSERT_FALSE(HasFatalFailure());

    const Held baseline = bodies - start;
    const Held cost = lives - bodies;
    EXPECT_EQ(cost.threads, 0);
    EXPECT_LE(cost.handles, baseline.handles + HandleSlack)
        << Lives << " lives against " << Lives << " loads of the body modules";
    EXPECT_LE(cost.committed, baseline.committed + CommittedSlack)
        << Lives << " lives against " << Lives << " loads of the body modules";
    std::printf("%d lives of %s: %lld handles, %lld bytes committed; %d body loads: %lld, %lld\n",
                Lives, shape.name, static_cast<long long>(cost.handles),
                static_cast<long long>(cost.committed), Lives,
                static_cast<long long>(baseline.handles),
                static_cast<long long>(baseline.committed));
}

INSTANTIATE_TEST_SUITE_P(Deliverables, RepeatedLives,
                         testing::Combine(AllWorkerCounts(), testing::ValuesIn(Shapes)),
                         [](const testing::TestParamInfo<LivesParam>& info) {
                             return WorkersLabel(std::get<0>(info.param)) + "_" +
                                    std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace fixture
