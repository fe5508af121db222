// Frames computed ahead: served from the cache without the host or a body,
// and the blocks they live in given back when the plug-in goes.
#include <gtest/gtest.h>

#include "base/service_table.h"
#include "standin/process_stats.h"
#include "tests/fixture/body_alone.h"

namespace fixture {
namespace {

using namespace tarvex;

class Lookahead : public testing::TestWithParam<int> {};

TEST_P(Lookahead, FramesAfterAStepAreServedFromTheCacheInAnyOrder) {
    const int n = GetParam();
    // Sizes of their own for the frames computed ahead, so that a hit shows
    // where its size came from; a body result of each frame's own, which a
    // hit answers as the body did.
    ClipSetup setup{SmallClip(), {{ValueResultMode, ResultFramePlus}, {ValueResult, 0x40}}};
    for (int32_t f = 1; f < n; ++f) {
        setup.overrides[f] = standin::FrameOverride{false, 40 - 3 * f, 12 - f};
    }
    std::vector<int32_t> frames;
    for (int32_t f = 0; f <= n; ++f) {
        frames.push_back(f);
    }
    const std::map<int32_t, FrameOutput> want = BodyAlone(setup, frames);

    Session session(n, setup);
    ASSERT_TRUE(session.loaded());
    EXPECT_TRUE(session.Init().has_value());
    standin::Host& host = session.host();
    ExpectSameFrame(host.Process(0), want.at(0));

    std::vector<int32_t> hits;
    for (int32_t f = n - 1; f >= 1; --f) {
        hits.push_back(f);
    }
    if (n > 2) {
        hits.push_back(n - 1);  // a hit leaves its entry in place
    }
    for (int32_t frame : hits) {
        SCOPED_TRACE(frame);
        const int32_t bodyCalls = session.BodyProcessCalls();
        const size_t mark = host.Log().Size();
        const standin::ProcessResult r = host.Process(frame);
        ExpectSameFrame(r, want.at(frame));
        EXPECT_EQ(CallsSince(host.Log(), mark).size(), 0u);
        EXPECT_EQ(session.BodyProcessCalls(), bodyCalls);
    }

    // A frame asked for twice in a row is computed again (the host's source
    // may have changed); the requested frame is not kept, nor the one after
    // the step.
    for (int32_t frame : {hits.back(), 0, n}) {
        SCOPED_TRACE(frame);
        const size_t mark = host.Log().Size();
        ExpectSameFrame(host.Process(frame), want.at(frame));
        EXPECT_GT(CountOffset(CallsSince(host.Log(), mark), FrameServiceOffset), 0u);
    }
}

TEST_P(Lookahead, BlocksAreGivenBackWhenThePluginIsUnloaded) {
    const int n = GetParam();
    standin::ClipFormat clip = SmallClip(2 * n);
    clip.MaxHeight = 1000;
    clip.LineBytes = 8192;
    clip.Height = 8;  // the host's own copies of the frames stay small
    const ptrdiff_t blockBytes = (1000 + 8) * 8192;

    // One load, clip and unload of the plug-in; answers what it left committed.
    const auto cycle = [&]() -> ptrdiff_t {
        const ptrdiff_t before = static_cast<ptrdiff_t>(standin::CommittedPrivateBytes());
        {
            Session session(n, ClipSetup{clip});
            EXPECT_TRUE(session.loaded());
            if (!session.loaded()) {
                return 0;
            }
            EXPECT_TRUE(session.Init().has_value());
            const ptrdiff_t loaded = static_cast<ptrdiff_t>(standin::CommittedPrivateBytes());
            session.host().RunClip(standin::MakeOrder(standin::Order::Sequential, 2 * n));
            EXPECT_GT(session.CopyProcessCalls(), 0);
            // The host's two buffers and the plug-in's 2 x (n - 1) blocks.
            const ptrdiff_t running = static_cast<ptrdiff_t>(standin::CommittedPrivateBytes());
            EXPECT_GE(running - loaded, 2 * n * blockBytes);
            EXPECT_TRUE(session.Exit().has_value());
        }
        return static_cast<ptrdiff_t>(standin::CommittedPrivateBytes()) - before;
    };
    // The first cycle in a process also grows the run time's heaps and the
    // loader's own data for good; the second one shows what a cycle leaks.
    cycle();
    const ptrdiff_t left = cycle();
    EXPECT_LT(left, blockBytes / 2) << "bytes left committed";
}

INSTANTIATE_TEST_SUITE_P(Workers, Lookahead, AllWorkerCounts(), WorkersName);

}  // namespace
}  // namespace fixture
