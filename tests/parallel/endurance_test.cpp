// Long runs and repeated lives of each deliverable: a randomised play of a
// clip with seeks, updates and service calls that must stay equal to the
// body alone throughout, and load-to-unload cycles that give back every
// thread, handle and page they took.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "standin/process_stats.h"
#include "testbody/tarvex_controls.h"
#include "tests/parallel/case_catalog.h"
#include "tests/parallel/case_runner.h"
#include "tests/parallel/watchdog.h"

namespace parallel_test {
namespace {

constexpr int32_t EnduranceFrames = 400;
constexpr int EnduranceCalls = 20000;

// Runs of consecutive frames from random places, single seeks back and
// ahead, and now and then new switches with their update call: the services
// the body calls, where it leaves its result, its tint and its B values.
Case RandomisedPlay(int n) {
    Case c = SmallCase("RandomisedPlay", EnduranceFrames);
    std::mt19937 random(0xB2E1u + static_cast<uint32_t>(n));
    auto below = [&random](int32_t bound) {
        return std::uniform_int_distribution<int32_t>(0, bound - 1)(random);
    };
    const int32_t serviceMasks[] = {0, tarvex::Service20 | tarvex::Service128,
                                    static_cast<int32_t>(tarvex::AllServices)};
    int calls = 0;
    while (calls < EnduranceCalls) {
        switch (below(8)) {
            case 0:
                c.script.push_back(SetValueA(tarvex::ValueProcessServices, serviceMasks[below(3)]));
                c.script.push_back(SetValueA(tarvex::ValueExchange, below(3)));
                c.script.push_back(Update(below(1000)));
                break;
            case 1:
                c.script.push_back(SetValueA(tarvex::ValueTint, below(256)));
                c.script.push_back(SetValueB(below(tarvex::ValueCountB), below(100)));
                c.script.push_back(Update(below(1000)));
                break;
            case 2:
            case 3:
                c.script.push_back(Process(below(EnduranceFrames)));
                ++calls;
                break;
            default: {
                const int32_t start = below(EnduranceFrames);
                const int32_t length = 1 + below(6 * n);
                for (int32_t f = start; f < EnduranceFrames && f < start + length; ++f) {
                    c.script.push_back(Process(f));
                    ++calls;
                }
                break;
            }
        }
    }
    return c;
}

class Endurance : public ::testing::TestWithParam<int> {};

TEST_P(Endurance, LongRandomisedPlayStaysEqualToTheBody) {
    const int n = GetParam();
    const Watchdog watchdog(5 * 60 * 1000, "the randomised play of W" + std::to_string(n));
    ExpectCaseHolds(RandomisedPlay(n), n);
}

struct Held {
    size_t committed;
    uint32_t handles;
    uint32_t threads;
};

Held HeldNow() {
    return {standin::CommittedPrivateBytes(), standin::OpenHandleCount(), standin::ThreadCount()};
}

// Load, init, steps, hits and direct calls with services, an update, exit
// and unload. The frames are large enough that the look-ahead blocks of one
// life (2 x (WorkerCount - 1) blocks of 136 rows of 2 KB) are well beyond the
// tolerance below.
void OneLife(int n) {
    Case c = SmallCase("Life", 3 * n + 1);
    c.format.Width = c.format.MaxWidth = 512;
    c.format.Height = c.format.MaxHeight = 128;
    c.format.LineBytes = 512 * 4;
    c.valuesA.push_back({tarvex::ValueProcessServices, static_cast<int32_t>(tarvex::AllServices)});
    Session session(RigPlugin(n), c, n);
    ASSERT_TRUE(session.Ready());
    for (int32_t f = 0; f < c.format.FrameCount; ++f) {
        session.Play(Process(f));
    }
    session.Play(Update(1));
    session.Play(Process(0));
    EXPECT_EQ(session.Exit(), tarvex::ExitResult);
}

// What the system itself keeps for loading and freeing the same modules
// (Wine keeps a little for every module it loads and frees).
void LoadAndFreeModules(int n) {
    std::vector<HMODULE> modules = {LoadLibraryA(RigPlugin(n).c_str()),
                                    LoadLibraryA(standin::RigPath(n, "tarvex.dll").c_str())};
    for (int k = 2; k <= n; ++k) {
        const std::string name = "tarvex-" + std::to_string(k) + ".dll";
        modules.push_back(LoadLibraryA(standin::RigPath(n, name.c_str()).c_str()));
    }
    for (auto m = modules.rbegin(); m != modules.rend(); ++m) {
        ASSERT_NE(*m, nullptr);
        FreeLibrary(*m);
    }
}

TEST_P(Endurance, RepeatedLivesGiveBackWhatTheyTook) {
    const int n = GetParam();
    constexpr int Lives = 20;
    // Beyond what the same module loads cost on their own: the run time's heap.
    constexpr size_t Slack = 1024 * 1024;
    const Watchdog watchdog(2 * 60 * 1000, "the repeated lives of W" + std::to_string(n));
    const Held start = HeldNow();
    OneLife(n);
    EXPECT_EQ(HeldNow().threads, start.threads);

    const Held before = HeldNow();
    for (int i = 0; i < Lives; ++i) {
        LoadAndFreeModules(n);
    }
    const Held loadsOnly = HeldNow();
    for (int i = 0; i < Lives && !HasFailure(); ++i) {
        OneLife(n);
    }
    const Held lives = HeldNow();
    EXPECT_EQ(lives.threads, before.threads);
    EXPECT_LE(lives.handles - loadsOnly.handles, loadsOnly.handles - before.handles)
        << Lives << " lives against " << Lives << " loads of the same modules";
    EXPECT_LE(lives.committed - loadsOnly.committed, loadsOnly.committed - before.committed + Slack)
        << Lives << " lives against " << Lives << " loads of the same modules";
}

INSTANTIATE_TEST_SUITE_P(Deliverables, Endurance, AllWorkerCounts(), WorkersName);

}  // namespace
}  // namespace parallel_test
