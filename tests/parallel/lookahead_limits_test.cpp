// The limits of computing ahead. The look-ahead blocks are sized once, on the
// first call; a frame that would not fit them, a frame the host cannot give,
// and blocks that could not be committed, or whose size does not fit 32 bits,
// make the call run directly, with the same output as the body alone; a frame
// that just fits is computed ahead as usual. The page clip's blocks are
// exactly one page, so writing a single byte past one faults at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "tests/fixture/case_catalog.h"
#include "tests/fixture/expected_paths.h"
#include "tests/fixture/same_as_body.h"

namespace fixture {
namespace {

// 64 pixels of 4 bytes a row, 8 rows: blocks of (8 + 8) x 256 = 4096 bytes.
standin::ClipFormat PageClip(int n) {
    standin::ClipFormat f = CaseClip(ClipFor(n));
    f.Width = f.MaxWidth = 64;
    f.LineBytes = 64 * 4;
    return f;
}

Case PageCase(const char* name, int n) {
    Case c = SmallCase(name, ClipFor(n));
    c.format = PageClip(n);
    return c;
}

standin::FrameOverride Rows(int32_t height) {
    standin::FrameOverride o;
    o.height = height;
    return o;
}

// The last frame ahead of the first step is one row taller than the blocks
// hold (MaxHeight + 4 rows from the fourth row on).
Case TallerFrameAhead(int n) {
    Case c = PageCase("TallerFrameAhead", n);
    c.overrides[n - 1] = Rows(c.format.MaxHeight + 5);
    AppendFrames(c, Frames(0, ClipFor(n) - 1));
    AppendFrames(c, Frames(ClipFor(n) - 1, 0));
    return c;
}

// The tallest frame that still fits is computed ahead as usual.
Case TallestFrameThatFits(int n) {
    Case c = PageCase("TallestFrameThatFits", n);
    c.overrides[n - 1] = Rows(c.format.MaxHeight + 4);
    AppendFrames(c, Frames(0, ClipFor(n) - 1));
    return c;
}

// The first step on the page clip `before`, then the clip becomes `after`
// and the host plays on.
Case ClipChangedAfterAStep(const char* name, int n, const standin::ClipFormat& before,
                           const standin::ClipFormat& after) {
    Case c = PageCase(name, n);
    c.format = before;
    c.script.push_back(Process(0));
    c.script.push_back(Format(after));
    AppendFrames(c, Frames(1, ClipFor(n) - 1));
    return c;
}

// Right after a step the rows get wider than the blocks were sized for: the
// frames kept ahead no longer fit, and neither do new ones.
Case WiderRowsLater(int n) {
    standin::ClipFormat wider = PageClip(n);
    wider.LineBytes = 2 * wider.LineBytes;
    return ClipChangedAfterAStep("WiderRowsLater", n, PageClip(n), wider);
}

// Right after a step the rows get shorter, the frames as wide as before: the
// frames kept ahead were cut at the old length and are computed again, though
// they would fit the blocks and no size of the clip but LineBytes changed.
Case ShorterRowsLater(int n) {
    standin::ClipFormat longer = PageClip(n);
    longer.LineBytes = 2 * longer.Width * 4;
    standin::ClipFormat shorter = longer;
    shorter.LineBytes = longer.Width * 4;
    return ClipChangedAfterAStep("ShorterRowsLater", n, longer, shorter);
}

// Right after a step the rows get narrower: the frames kept ahead were cut at
// the old length and are computed again; the blocks still hold new ones.
Case NarrowerRowsLater(int n) {
    standin::ClipFormat narrower = PageClip(n);
    narrower.Width = narrower.MaxWidth = 48;
    narrower.LineBytes = 48 * 4;
    return ClipChangedAfterAStep("NarrowerRowsLater", n, PageClip(n), narrower);
}

// After the first step's frames the clip gets a larger MaxHeight.
Case TallerClipLater(int n) {
    Case c = PageCase("TallerClipLater", n);
    AppendFrames(c, Frames(0, n - 1));
    standin::ClipFormat taller = c.format;
    taller.Height = taller.MaxHeight = 20;
    c.script.push_back(Format(taller));
    AppendFrames(c, Frames(n, ClipFor(n) - 1));
    return c;
}

// The first call asks for blocks of 60008 rows of 60000 bytes: a size that
// fits 32 bits but that no commit can give. Every later miss runs directly.
Case BlocksCannotBeCommitted(int n) {
    Case c = PageCase("BlocksCannotBeCommitted", n);
    standin::ClipFormat huge = c.format;
    huge.Width = huge.MaxWidth = 24;
    huge.Height = 2;
    huge.MaxHeight = 60000;
    huge.LineBytes = 60000;
    c.format = huge;
    c.blocksFail = true;
    c.script.push_back(RawProcess(0));
    c.script.push_back(Format(PageClip(n)));
    AppendFrames(c, Frames(0, ClipFor(n) - 1));
    return c;
}

// (MaxHeight + 8) x LineBytes does not fit 32 bits, so there are no blocks
// and every frame runs on the host's thread. With 32 bits the product would
// wrap to (4 + 4) x LineBytes, just what a 4-row frame needs, and the frames
// would quietly be computed ahead.
Case BlockSizeBeyond32Bits(int n) {
    Case c = PageCase("BlockSizeBeyond32Bits", n);
    c.format.Width = c.format.MaxWidth = 16;
    c.format.Height = 4;
    c.format.MaxHeight = 0x20000;
    c.format.LineBytes = 0x10000;
    AppendFrames(c, Frames(0, ClipFor(n) - 1));
    return c;
}

// The host has no image for the frame of the first call, which also sizes
// the blocks: the body works on the image the host's call holds, and the
// frames after it are computed as usual.
Case NoSourceImageAtFirst(int n) {
    Case c = PageCase("NoSourceImageAtFirst", n);
    c.overrides[0].null = true;
    AppendFrames(c, Frames(0, ClipFor(n) - 1));
    return c;
}

// The host has no image for the last frame ahead of the first step (which a
// later step is asked for), nor for the clip's last frame (reached by the
// direct path).
Case NoSourceImage(int n) {
    Case c = PageCase("NoSourceImage", n);
    standin::FrameOverride none;
    none.null = true;
    c.overrides[n - 1] = none;
    c.overrides[ClipFor(n) - 1] = none;
    AppendFrames(c, Frames(0, ClipFor(n) - 1));
    AppendFrames(c, {0, 1});
    return c;
}

struct FaultCase {
    Case (*make)(int workers);
    Path shown;  // the path the case is about: it must occur
    // Every call takes that path.
    bool throughout = false;
};

const FaultCase FaultCases[] = {
    {TallerFrameAhead, Path::Fallback},
    {TallestFrameThatFits, Path::Window},
    {WiderRowsLater, Path::Fallback},
    {ShorterRowsLater, Path::Window},
    {NarrowerRowsLater, Path::Window},
    {TallerClipLater, Path::Fallback},
    {BlocksCannotBeCommitted, Path::Direct, true},
    {BlockSizeBeyond32Bits, Path::Direct, true},
    {NoSourceImageAtFirst, Path::NoFrame},
    {NoSourceImage, Path::NoFrame},
};

class LookaheadLimits : public ::testing::TestWithParam<std::tuple<int, FaultCase>> {};

TEST_P(LookaheadLimits, EveryCallAsTheBodyAlone) {
    const auto [workers, fault] = GetParam();
    const Case c = fault.make(workers);
    const std::vector<Path> paths = ExpectedPaths(c, workers);
    ASSERT_NE(std::find(paths.begin(), paths.end(), fault.shown), paths.end())
        << "the case never reaches " << PathName(fault.shown);
    if (fault.throughout) {
        ASSERT_EQ(std::count(paths.begin(), paths.end(), fault.shown),
                  static_cast<std::ptrdiff_t>(paths.size()))
            << "a call that is not " << PathName(fault.shown);
    }
    ExpectCaseHolds(c, workers);
}

INSTANTIATE_TEST_SUITE_P(Deliverables, LookaheadLimits,
                         ::testing::Combine(AllWorkerCounts(), ::testing::ValuesIn(FaultCases)),
                         WorkersAndCaseName<FaultCase>);

}  // namespace
}  // namespace fixture
