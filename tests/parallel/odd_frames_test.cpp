// Formats and frames the blocks cannot take, frames the host cannot give and
// settings the host changes in the middle of a step: the plug-in falls back
// to running the body itself, as the body alone would run, and never reads or
// writes outside its blocks.
#include <gtest/gtest.h>

#include "base/service_table.h"
#include "tests/fixture/body_alone.h"

namespace fixture {
namespace {

using namespace tarvex;

class OddFrames : public testing::TestWithParam<int> {};

// (MaxHeight + 8) x LineBytes does not fit 32 bits, so there are no blocks
// and every frame runs on the host's thread. With 32 bits the product would
// wrap to (4 + 4) x LineBytes, just what a 4-row frame needs, and the frames
// would quietly be computed ahead.
TEST_P(OddFrames, BlockSizeBeyond32BitsMeansNoBlocks) {
    const int n = GetParam();
    standin::ClipFormat clip;
    clip.Width = clip.MaxWidth = 16;
    clip.Height = 4;
    clip.MaxHeight = 0x20000;
    clip.LineBytes = 0x10000;
    clip.FrameCount = 2 * n + 1;
    const ClipSetup setup{clip, {{ValueResultMode, ResultFramePlus}}};
    const std::vector<int32_t> frames = standin::MakeOrder(standin::Order::Sequential, 2 * n + 1);
    const std::map<int32_t, FrameOutput> want = BodyAlone(setup, frames);

    Session session(n, setup);
    ASSERT_TRUE(session.loaded());
    EXPECT_TRUE(session.Init().has_value());
    for (const standin::ProcessResult& r : session.host().RunClip(frames)) {
        ExpectSameFrame(r, want.at(r.frame));
        EXPECT_EQ(LastProcess(*session.Main()).threadId, session.host().ThreadId());
    }
    EXPECT_EQ(session.Main()->processCalls, static_cast<int32_t>(frames.size()));
    EXPECT_EQ(session.CopyProcessCalls(), 0);
}

// Frames computed ahead at one row length are not served at another: at wider
// rows the copy would read past the end of its block, at narrower ones it
// would cut the rows at the wrong places.
TEST_P(OddFrames, RowLengthChangedAfterAStepIsNotServedFromTheCache) {
    const int n = GetParam();
    const struct {
        const char* name;
        int32_t first, later;
    } cases[] = {{"wider", 40 * 4, 1024}, {"narrower", 1024, 40 * 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClipSetup before{SmallClip(), {{ValueResultMode, ResultFramePlus}}};
        before.clip.LineBytes = c.first;
        ClipSetup after = before;
        after.clip.LineBytes = c.later;
        const std::map<int32_t, FrameOutput> wantBefore = BodyAlone(before, {0});
        const std::map<int32_t, FrameOutput> wantAfter = BodyAlone(after, {1});

        Session session(n, before);
        ASSERT_TRUE(session.loaded());
        EXPECT_TRUE(session.Init().has_value());
        standin::Host& host = session.host();
        ExpectSameFrame(host.Process(0), wantBefore.at(0));
        host.SetFormat(after.clip);
        // Frame 1 was computed ahead, but at the old rows: a miss.
        const size_t mark = host.Log().Size();
        ExpectSameFrame(host.Process(1), wantAfter.at(1));
        EXPECT_GT(CountOffset(CallsSince(host.Log(), mark), FrameServiceOffset), 0u);
    }
}

// The host may change a setting from inside a service that a body calls
// during the step (here 180): the frames computed ahead were computed with
// the values the step began with, so the next call, which sees the new value,
// is not served from them.
TEST_P(OddFrames, ValueChangedDuringTheStepIsNotTakenAsTheSteps) {
    const int n = GetParam();
    const ClipSetup setup{SmallClip(),
                          {{ValueResultMode, ResultFramePlus},
                           {ValueProcessServices, static_cast<int32_t>(Service180)}}};
    ClipSetup changed = setup;
    changed.values.push_back({ValueTint, 9});
    const std::map<int32_t, FrameOutput> want = BodyAlone(changed, {1});

    Session session(n, setup);
    ASSERT_TRUE(session.loaded());
    EXPECT_TRUE(session.Init().has_value());
    standin::Host& host = session.host();
    bool changedOnce = false;
    host.Services().SetHandler(Service180Offset, [&](const std::vector<uint32_t>& args) {
        if (!changedOnce) {
            changedOnce = true;
            session.table()->ValuesA[ValueTint] = 9;
        }
        return host.Services().DefaultAnswer(Service180Offset, args);
    });
    host.Process(0);
    ASSERT_TRUE(changedOnce);
    const size_t mark = host.Log().Size();
    ExpectSameFrame(host.Process(1), want.at(1));
    EXPECT_GT(CountOffset(CallsSince(host.Log(), mark), FrameServiceOffset), 0u);
}

// A frame the host's frame service has no image for: the body alone works on
// the image the host's call holds, and so does the deliverable, on the host's
// thread, with the body's result; nothing is computed ahead.
TEST_P(OddFrames, MissingSourceImage) {
    const int n = GetParam();
    const int32_t last = 9;
    const struct {
        const char* name;
        int32_t missing;    // the frame without an image
        int32_t requested;  // the frame asked for
    } cases[] = {
        {"direct path", last, last},
        {"requested frame of a step", 0, 0},
        {"frame ahead of the request", 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClipSetup setup{SmallClip(last + 1), {{ValueResultMode, ResultFramePlus}}};
        setup.overrides[c.missing].null = true;
        const std::map<int32_t, FrameOutput> want = BodyAlone(setup, {c.requested, 1});

        Session session(n, setup);
        ASSERT_TRUE(session.loaded());
        EXPECT_TRUE(session.Init().has_value());
        standin::Host& host = session.host();
        const standin::ProcessResult r = host.Process(c.requested);
        ExpectSameFrame(r, want.at(c.requested));
        EXPECT_EQ(session.Main()->processCalls, 1);
        EXPECT_EQ(LastProcess(*session.Main()).threadId, host.ThreadId());
        EXPECT_EQ(session.CopyProcessCalls(), 0);

        // Nothing was kept: the next frame goes to the host again, and is
        // what the body alone makes of it.
        const size_t mark = host.Log().Size();
        const standin::ProcessResult next = host.Process(1);
        EXPECT_GT(CountOffset(CallsSince(host.Log(), mark), FrameServiceOffset), 0u);
        ExpectSameFrame(next, want.at(1));
    }
}

INSTANTIATE_TEST_SUITE_P(Workers, OddFrames, AllWorkerCounts(), WorkersName);

}  // namespace
}  // namespace fixture
