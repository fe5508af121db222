// Calls through the returned table reach the body's own callbacks exactly
// once, with the arguments and results unchanged, also after a second
// GetFilterTable; the lifecycle hooks answer 1 for a body that has no such
// callbacks.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "standin/host.h"
#include "tests/fixture/clip.h"
#include "tests/fixture/worker_counts.h"
#include "tests/shell/loaded_rig.h"

namespace {

template <typename Fn, std::size_t... I>
int32_t CallWithWords(Fn callback, const uint32_t* a, std::index_sequence<I...>) {
    return callback(a[I]...);
}

// Calls AuxCallback<which> with as many of the values as the field takes.
int32_t CallAux(const FilterTable& t, int which, const uint32_t* a) {
    switch (which) {
#define BRENNIK_CALL_AUX(n, offset, argc) \
    case n:                               \
        return CallWithWords(t.AuxCallback##n, a, std::make_index_sequence<argc>());
        BRENNIK_AUX_CALLBACKS(BRENNIK_CALL_AUX)
#undef BRENNIK_CALL_AUX
    }
    ADD_FAILURE() << "no further callback " << which;
    return 0;
}

class PassThrough : public testing::TestWithParam<int> {};

TEST_P(PassThrough, AuxHooksPassEveryArgumentInOrderAndTheResult) {
    fixture::LoadedRig rig(GetParam(), "tarvex_allaux.dll");
    ASSERT_TRUE(rig.Ready());
    rig.GetTable();
    // A second call that re-saved the fields would make each hook call itself.
    const FilterTable* table = rig.GetTable();
    for (int which = 1; which <= tarvex::AuxKinds; ++which) {
        SCOPED_TRACE("AuxCallback" + std::to_string(which));
        const int count = tarvex::AuxArgCounts[which - 1];
        uint32_t args[7];
        for (int i = 0; i < count; ++i) {
            args[i] = 0x9000'0000u + (static_cast<uint32_t>(which) << 16) + 0x111u * (i + 1);
        }
        const int32_t result = CallAux(*table, which, args);
        const tarvex::ProbeCall& seen = rig.Probe().aux[which - 1];
        EXPECT_EQ(seen.calls, 1);
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(seen.args[i], args[i]) << "argument " << i;
        }
        EXPECT_EQ(result, seen.result);
    }
}

// The host calls the further callbacks (its window's, say) between processing
// calls, while the workers compute frames ahead: the main body never runs
// on two threads at once, so each call waits for the frame the main body's
// worker computes; the frames come out as ever.
TEST_P(PassThrough, AuxHooksNeverMeetTheMainBodyComputingAhead) {
    fixture::LoadedRig rig(GetParam(), "tarvex_allaux.dll");
    ASSERT_TRUE(rig.Ready());
    rig.GetTable();
    standin::ClipFormat clip = fixture::SmallClip(8 * GetParam());
    standin::Host host(rig.PluginPath(), clip);
    host.Table()->ValuesA[tarvex::ValueWorkload] = 40;  // frames that take a while
    ASSERT_TRUE(host.Init().has_value());
    const uint32_t args[7] = {1, 2, 3, 4, 5, 6, 7};
    int calls = 0;
    for (int32_t f = 0; f < clip.FrameCount; ++f) {
        EXPECT_TRUE(host.Process(f).called);
        for (int which = 1; which <= tarvex::AuxKinds; ++which) {
            CallAux(*host.Table(), which, args);
            ++calls;
        }
    }
    int seen = 0;
    for (int which = 1; which <= tarvex::AuxKinds; ++which) {
        const tarvex::ProbeCall& c = rig.Probe().aux[which - 1];
        EXPECT_EQ(c.callsWhileProcessing, 0) << "AuxCallback" << which;
        seen += c.calls;
    }
    EXPECT_EQ(seen, calls);
    EXPECT_GT(rig.Probe().processCalls, 0) << "the main body computed frames ahead too";
    rig.Exit();
}

INSTANTIATE_TEST_SUITE_P(Workers, PassThrough, fixture::AllWorkerCounts(), fixture::WorkersName);

struct LifecycleBody {
    const char* body;
    bool hasLifecycle;  // the body has init, exit and update callbacks
};
const LifecycleBody LifecycleBodies[] = {{"tarvex.dll", true}, {"tarvex_nolifecycle.dll", false}};

class Lifecycle : public testing::TestWithParam<std::tuple<int, LifecycleBody>> {};

// What the host gets from a lifecycle hook: the body's own answer, recorded
// by the body's probe, from exactly one call; or 1 and no call at all.
void ExpectAnswer(const std::optional<int32_t>& answer, bool hasCallback, int calls,
                  int32_t bodyResult) {
    ASSERT_TRUE(answer.has_value()) << "no hook in the table";
    EXPECT_EQ(calls, hasCallback ? 1 : 0);
    EXPECT_EQ(*answer, hasCallback ? bodyResult : 1);
}

TEST_P(Lifecycle, HooksReachTheBodyOnceOrAnswerOne) {
    const auto& [workers, c] = GetParam();
    fixture::LoadedRig rig(workers, c.body);
    ASSERT_TRUE(rig.Ready());
    const FilterTable* first = rig.GetTable();
    standin::Host host(rig.PluginPath(), standin::ClipFormat{});
    ASSERT_EQ(host.Table(), first);
    const tarvex::BodyProbe& probe = rig.Probe();

    // Each answer is taken before the probe is read: the call must have run.
    const std::optional<int32_t> init = host.Init();
    ExpectAnswer(init, c.hasLifecycle, probe.initCalls, probe.lastInit.result);

    // A body's frame: the main body or a copy may have computed it, and more
    // frames after it; the result is the body's own for it.
    const standin::ProcessResult processed = host.Process(0);
    ASSERT_TRUE(processed.called);
    EXPECT_EQ(processed.result, 1);

    const int32_t argument = 0x5A5;
    const std::optional<int32_t> update = host.Update(argument);
    ExpectAnswer(update, c.hasLifecycle, probe.updateCalls, probe.lastUpdate.result);
    if (c.hasLifecycle) {
        EXPECT_EQ(probe.lastUpdate.argument, argument);
    }

    const std::optional<int32_t> exit = rig.Exit();
    ExpectAnswer(exit, c.hasLifecycle, probe.exitCalls, probe.lastExit.result);
}

INSTANTIATE_TEST_SUITE_P(Bodies, Lifecycle,
                         testing::Combine(fixture::AllWorkerCounts(),
                                          testing::ValuesIn(LifecycleBodies)),
                         [](const testing::TestParamInfo<Lifecycle::ParamType>& info) {
                             return fixture::WorkersLabel(std::get<0>(info.param)) +
                                    (std::get<1>(info.param).hasLifecycle ? "_lifecycle"
                                                                           : "_nolifecycle");
                         });

}  // namespace
