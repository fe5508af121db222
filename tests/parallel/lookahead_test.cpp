// The blocks the frames computed ahead live in, given back when the plug-in
// goes. (The frames themselves are compared with the body alone's in the
// catalogue's Window rows, tests/fixture/catalog_window.cpp.)
#include <gtest/gtest.h>

#include "standin/process_stats.h"
#include "tests/fixture/clip.h"
#include "tests/fixture/session.h"
#include "tests/fixture/worker_counts.h"

namespace fixture {
namespace {

class Lookahead : public testing::TestWithParam<int> {};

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
