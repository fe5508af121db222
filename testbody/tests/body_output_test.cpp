// The processed image: deterministic, shaped by every input, confined to the
// rows and bytes in use, and left where Image names it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "body_fixture.h"

namespace tarvex_test {
namespace {

using namespace tarvex;

struct Geometry {
    int width;
    int height;
    int lineBytes;
};
// Widths that are no multiple of anything, a single pixel, and rows with
// plenty of padding.
const Geometry Geometries[] = {{37, 5, 37 * 4 + 12}, {1, 3, 8}, {64, 2, 64 * 4 + 4}};

// The visible bytes of every row in use.
std::vector<uint8_t> Visible(const TestFrame& f) {
    // Starts at whichever buffer Image names now, and packs the rows: at width 37 each gives 148
    // bytes and the 12 of padding are dropped.
    std::vector<uint8_t> all = f.ImageBytes();
    std::vector<uint8_t> out;
    for (int y = 0; y < f.info.Height; ++y) {
        auto row = all.begin() + y * f.info.LineBytes;
        out.insert(out.end(), row, row + f.info.Width * 4);
    }
    return out;
}

class BodyOutput : public ::testing::Test {
  protected:
    // Built anew for each test, so values set in one test's copy don't reach the next and the
    // probe starts reset. The copy reads the module's table, so body has to be declared first; it
    // is also freed last.
    Module body{BodyPath("tarvex.dll")};
    TableCopy copy{*body.Table()};
};

TEST_F(BodyOutput, SameInputsGiveSameBytesThroughEitherTable) {
    for (const Geometry& g : Geometries) {
        TestFrame first(g.width, g.height, g.lineBytes, 4);
        TestFrame second(g.width, g.height, g.lineBytes, 4);
        Process(&copy.table, first);
        Process(body.Table(), second);
        EXPECT_EQ(first.ImageBytes(), second.ImageBytes()) << "width " << g.width;
        // A new frame with the same arguments has the same seed, so it stands for the unprocessed
        // image.
        EXPECT_NE(Visible(first), Visible(TestFrame(g.width, g.height, g.lineBytes, 4)))
            << "the body left the image as it was, width " << g.width;
    }
}

TEST_F(BodyOutput, EachInputChangesTheOutput) {
    struct Change {
        const char* what;
        std::function<void(TableCopy&, TestFrame&)> apply;
    };
    const Change changes[] = {
        {"frame number", [](TableCopy&, TestFrame& f) { ++f.info.Frame; }},
        {"ValuesA tint", [](TableCopy& t, TestFrame&) { t.valuesA[ValueTint] = 9; }},
        {"ValuesA workload", [](TableCopy& t, TestFrame&) { t.valuesA[ValueWorkload] = 3; }},
        {"one ValuesB entry", [](TableCopy& t, TestFrame&) { t.valuesB[5] += 1; }},
        {"one DataBlock byte",
         [](TableCopy& t, TestFrame&) { t.block[DataBlockSize - 3] ^= 0x5A; }},
        {"one source byte",
         [](TableCopy&, TestFrame& f) {
             const size_t at = 2 * f.info.LineBytes + 7 * 4 + 1;
             f.PokeSource(at, f.Source()[at] ^ 0x80);
         }},
    };
    const Geometry g = Geometries[0];
    // In visible mode too (there only the lowest bits of each byte carry the
    // mix), and with the light filter (no blur).
    const std::pair<int32_t, int32_t> modes[] = {{0, 0}, {1, 0}, {0, 1}};
    for (const auto& [visible, light] : modes) {
        copy.valuesA[ValueVisible] = visible;
        copy.valuesA[ValueLightFilter] = light;
        TestFrame reference(g.width, g.height, g.lineBytes, 4);
        Process(&copy.table, reference);
        for (const Change& change : changes) {
            TableCopy changed(copy.table);
            TestFrame frame(g.width, g.height, g.lineBytes, 4);
            change.apply(changed, frame);
            Process(&changed.table, frame);
            EXPECT_NE(Visible(reference), Visible(frame))
                << change.what << ", visible " << visible << ", light " << light;
        }
    }
}

TEST_F(BodyOutput, VisibleModeKeepsTheBlurredSourceAboveTheMixBits) {
    const Geometry g = Geometries[0];
    copy.valuesA[ValueWorkload] = 3;
    TestFrame mixedFrame(g.width, g.height, g.lineBytes, 4);
    Process(&copy.table, mixedFrame);
    // Only this value differs between the two runs, frame and workload being equal, so the mix of
    // the first run gives the low bits expected in the second.
    copy.valuesA[ValueVisible] = 1;
    TestFrame visibleFrame(g.width, g.height, g.lineBytes, 4);
    Process(&copy.table, visibleFrame);

    const std::vector<uint8_t> source = visibleFrame.Source();
    const std::vector<uint8_t> mixed = Visible(mixedFrame);
    const std::vector<uint8_t> shown = Visible(visibleFrame);
    // Source rows keep their padding and are indexed by lineBytes, while mixed and shown are
    // packed and k just counts on: row 1 starts at 160 in the one and at 148 in the others.
    // Clamping x makes an edge pixel its own neighbour.
    const auto at = [&](int y, int x, int c) {
        x = std::clamp(x, 0, g.width - 1);
        return static_cast<int>(source[y * g.lineBytes + x * 4 + c]);
    };
    size_t k = 0;
    for (int y = 0; y < g.height; ++y) {
        for (int x = 0; x < g.width; ++x) {
            for (int c = 0; c < 4; ++c, ++k) {
                // Weights 1, 2, 1 with 2 added to round: neighbours 10 and 40 around 20 give (10 +
                // 40 + 40 + 2) >> 2 = 23. The rows above and below take no part.
                const int blurred = (at(y, x - 1, c) + 2 * at(y, x, c) + at(y, x + 1, c) + 2) >> 2;
                const int expected = (blurred & ~VisibleMixBits) | (mixed[k] & VisibleMixBits);
                ASSERT_EQ(shown[k], expected) << "x " << x << " y " << y << " channel " << c;
            }
        }
    }
}

// The clip fields show only with their switch, the data block only with its
// flag: a body that sees them cannot be served a frame made without them.
TEST_F(BodyOutput, ClipFieldsShowWithTheirSwitchAndTheBlockWithItsFlag) {
    struct Change {
        const char* what;
        int32_t seesClipFields;  // the switch, in both runs
        std::function<void(TableCopy&, FrameProcInfo&)> apply;
        bool shows;
    };
    const Change changes[] = {
        {"MaxWidth without the switch", 0, [](TableCopy&, FrameProcInfo& i) { ++i.MaxWidth; },
         false},
        {"MaxWidth", 1, [](TableCopy&, FrameProcInfo& i) { ++i.MaxWidth; }, true},
        {"MaxHeight", 1, [](TableCopy&, FrameProcInfo& i) { ++i.MaxHeight; }, true},
        {"FrameCount", 1, [](TableCopy&, FrameProcInfo& i) { ++i.FrameCount; }, true},
        {"HostHandle", 1, [](TableCopy&, FrameProcInfo& i) { ++i.HostHandle; }, true},
        {"DataBlock byte without the flag", 0,
         [](TableCopy& t, FrameProcInfo&) { t.block[3] ^= 0x5A; }, false},
    };
    const Geometry g = Geometries[0];
    for (const Change& change : changes) {
        TableCopy before(copy.table);
        before.valuesA[ValueSeesClipFields] = change.seesClipFields;
        // Cleared before the second copy is made, so neither run of these cases has the flag. The
        // other cases keep the flags of the module's table.
        if (!change.shows) {
            before.table.Flags &= ~FlagDataBlock;
        }
        // Taken from before, not from copy, so the switch and flags are equal in both and only the
        // change can make the images differ.
        TableCopy after(before.table);
        TestFrame reference(g.width, g.height, g.lineBytes, 4);
        TestFrame frame(g.width, g.height, g.lineBytes, 4);
        change.apply(after, frame.info);
        Process(&before.table, reference);
        Process(&after.table, frame);
        EXPECT_EQ(Visible(reference) != Visible(frame), change.shows) << change.what;
    }
}

// Also: in place and exchanged give the same bytes, and Image names them.
TEST_F(BodyOutput, TouchesOnlyVisibleBytesOfRowsInUse) {
    for (const Geometry& g : Geometries) {
        for (int32_t mode : {ExchangeOff, ExchangeEvery}) {
            copy.valuesA[ValueExchange] = mode;
            TestFrame frame(g.width, g.height, g.lineBytes, 4);
            // Saved before the call, since an exchange turns this buffer into the image that is
            // checked afterwards.
            const std::vector<uint8_t> target(frame.info.WorkImage,
                                              frame.info.WorkImage + frame.Source().size());
            Process(&copy.table, frame);
            // Rows beyond Height keep what their own buffer held: the source in place, the 0xCD
            // fill after an exchange.
            const std::vector<uint8_t> before = mode == ExchangeOff ? frame.Source() : target;
            const std::vector<uint8_t> after = frame.ImageBytes();
            const size_t rowBytes = g.width * 4;
            for (size_t i = 0; i < after.size(); ++i) {
                const size_t y = i / g.lineBytes;
                const size_t x = i % g.lineBytes;
                if (y >= static_cast<size_t>(g.height)) {
                    ASSERT_EQ(after[i], before[i]) << "row " << y << " width " << g.width;
                } else if (x >= rowBytes) {
                    // Padding beside the visible pixels must equal the source in both modes, so an
                    // exchanging body has to carry it over to the work buffer.
                    ASSERT_EQ(after[i], frame.Source()[i]) << "padding, width " << g.width;
                }
            }
        }
    }
}

TEST_F(BodyOutput, ExchangeLeavesTheResultWhereImagePoints) {
    struct Case {
        int32_t mode;
        int32_t frame;
        bool exchanged;
    };
    const Case cases[] = {
        {ExchangeOff, 4, false},        {ExchangeEvery, 4, true},
        {ExchangeEvery, 3, true},       {ExchangeSomeFrames, 4, true},
        {ExchangeSomeFrames, 3, false}, {ExchangeSomeFrames, 5, false},
    };
    const Geometry g = Geometries[0];
    for (const Case& c : cases) {
        // Made again for each case, because the frame number shapes the bytes and the exchanged
        // result must be compared with the same frame in place.
        copy.valuesA[ValueExchange] = ExchangeOff;
        TestFrame inPlace(g.width, g.height, g.lineBytes, c.frame);
        Process(&copy.table, inPlace);

        copy.valuesA[ValueExchange] = c.mode;
        TestFrame frame(g.width, g.height, g.lineBytes, c.frame);
        Process(&copy.table, frame);
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " frame " << c.frame);
        // The pointers must swap as a pair: if only Image moved, both would name one buffer.
        EXPECT_EQ(frame.info.Image, c.exchanged ? frame.BufferB() : frame.BufferA());
        EXPECT_EQ(frame.info.WorkImage, c.exchanged ? frame.BufferA() : frame.BufferB());
        EXPECT_EQ(Visible(frame), Visible(inPlace));
        EXPECT_EQ(LastProcess(*body.Probe()).exchanged, c.exchanged ? 1 : 0);
    }
}

TEST_F(BodyOutput, ResultFollowsResultMode) {
    struct Case {
        int32_t mode;
        int32_t operand;
        int32_t frame;
        int32_t expected;
    };
    const Case cases[] = {
        {ResultOne, 55, 5, 1},          {ResultFixed, 0, 5, 0},         {ResultFixed, 7, 5, 7},
        {ResultFramePlus, 100, 5, 105}, {ResultFramePlus, 100, 6, 106},
    };
    // ResultOne ignores the operand, 55 here; ResultFixed returns it, zero included;
    // ResultFramePlus adds the frame number to it, 100 + 5 = 105.
    for (const Case& c : cases) {
        copy.valuesA[ValueResultMode] = c.mode;
        copy.valuesA[ValueResult] = c.operand;
        TestFrame frame(8, 2, 32, c.frame);
        EXPECT_EQ(Process(&copy.table, frame), c.expected) << "mode " << c.mode;
    }
}

TEST_F(BodyOutput, ProbeRecordsWhatTheCallSaw) {
    copy.valuesA[ValueTint] = 21;
    copy.block[1] = 0x77;
    TestFrame frame(9, 4, 40, 12);
    Process(&copy.table, frame);
    const BodyProbe& probe = *body.Probe();
    const ProbeProcess& seen = LastProcess(probe);
    EXPECT_EQ(probe.processCalls, 1);
    EXPECT_EQ(seen.sequence, 1);
    EXPECT_EQ(seen.frame, 12);
    EXPECT_EQ(seen.threadId, GetCurrentThreadId());
    EXPECT_EQ(seen.table, &copy.table);
    EXPECT_EQ(seen.valuesA[ValueTint], 21);
    EXPECT_EQ(seen.dataBlock[1], 0x77);
    EXPECT_EQ(seen.valuesB[5], copy.valuesB[5]);
    EXPECT_EQ(seen.width, 9);
    // The address on entry, which is BufferA whether or not the call exchanges the buffers.
    EXPECT_EQ(seen.imageBefore, frame.BufferA());
    // The maximum keeps the 1 reached during the call, while the running count must be back at
    // zero once it has returned.
    EXPECT_EQ(probe.maxInsideProcess, 1);
    EXPECT_EQ(probe.insideProcess, 0);
    // Still the module's own table, though the call was given the copy.
    EXPECT_EQ(probe.staticTable, body.Table());
    EXPECT_EQ(probe.module, body.Handle());
}

}  // namespace
}  // namespace tarvex_test
