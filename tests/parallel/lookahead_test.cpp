// Frames computed ahead: served from the window as the body left them, and
// the blocks they live in given back when the plug-in goes.
#include <gtest/gtest.h>

#include "standin/process_stats.h"
#include "testbody/tarvex_controls.h"
#include "tests/fixture/case_catalog.h"
#include "tests/fixture/case_script.h"
#include "tests/fixture/clip.h"
#include "tests/fixture/expected_paths.h"
#include "tests/fixture/same_as_body.h"
#include "tests/fixture/session.h"
#include "tests/fixture/worker_counts.h"

namespace fixture {
namespace {

using namespace tarvex;

class Lookahead : public testing::TestWithParam<int> {};

// Sizes of their own for the frames computed ahead, so that a frame served
// from the window shows where its size came from; a body result of each
// frame's own, which the window answers as the body did. A frame asked for
// twice in a row is computed again, alone (the host's source may have
// changed), and so is a step back; the window starts again moving forward.
TEST_P(Lookahead, FramesComputedAheadKeepTheirSizeAndResult) {
    const int n = GetParam();
    Case c;
    c.name = "FramesComputedAhead";
    c.format = SmallClip();
    c.valuesA = {{ValueResultMode, ResultFramePlus}, {ValueResult, 0x40}};
    for (int32_t f = 1; f < 2 * n; ++f) {
        c.overrides[f] = standin::FrameOverride{false, 40 - 3 * (f % 8), 12 - f % 9};
    }
    AppendFrames(c, Frames(0, n));
    AppendFrames(c, {n, 1, 2, 3});
    const std::vector<Path> paths = ExpectedPaths(c, n);
    const std::vector<Outcome> got = ExpectCaseHolds(c, n);
    ASSERT_EQ(got.size(), paths.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(got[i].frame);
        EXPECT_EQ(paths[i],
                  i <= static_cast<size_t>(n) || i >= got.size() - 2 ? Path::Window : Path::Direct);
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
            // The host's two buffers and the plug-in's two blocks per slot of its window.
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

INSTANTIATE_TEST_SUITE_P(Deliverables, Lookahead, AllWorkerCounts(), WorkersName);

}  // namespace
}  // namespace fixture
