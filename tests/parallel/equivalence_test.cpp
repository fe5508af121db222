// The heart of the parallel step: whatever the host asks for, in whatever
// order, each deliverable hands back exactly what the body alone makes.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "testbody/tarvex_controls.h"
#include "tests/fixture/case_catalog.h"
#include "tests/fixture/same_as_body.h"

namespace fixture {
namespace {

using tarvex::ValueExchange;

// The clip in order, with a tail shorter than one step, so every case meets
// the direct path; backwards; and at random.
Case InOrder(Case c) {
    AppendFrames(c, Frames(0, c.format.FrameCount - 1));
    return c;
}

Case Backwards(Case c) {
    AppendFrames(c, Frames(c.format.FrameCount - 1, 0));
    return c;
}

Case AtRandom(Case c, int n) {
    std::mt19937 random(20240611u + n);
    std::uniform_int_distribution<int32_t> frame(0, c.format.FrameCount - 1);
    for (int i = 0; i < 6 * c.format.FrameCount; ++i) {
        c.script.push_back(Process(frame(random)));
    }
    return c;
}

Case Sequential(int n) {
    return InOrder(SmallCase("Sequential", ClipFor(n)));
}

Case Reverse(int n) {
    return Backwards(SmallCase("Reverse", ClipFor(n)));
}

Case RandomSeeks(int n) {
    return AtRandom(SmallCase("RandomSeeks", ClipFor(n)), n);
}

// Services whose answers show in the output, and a result left in WorkImage
// on some frames, in each order.
Case ServicesAndExchanges(const char* name, int n) {
    Case c = SmallCase(name, ClipFor(n));
    c.valuesA.push_back(
        {tarvex::ValueProcessServices,
         static_cast<int32_t>(tarvex::Service20 | tarvex::Service92 | tarvex::Service100 |
                              tarvex::Service112 | tarvex::Service128 | tarvex::Service144 |
                              tarvex::Service200)});
    c.valuesA.push_back({ValueExchange, tarvex::ExchangeSomeFrames});
    c.valuesA.push_back({tarvex::ValueTint, 9});
    return c;
}

Case ServicesAndExchangesSequential(int n) {
    return InOrder(ServicesAndExchanges("ServicesAndExchangesSequential", n));
}

Case ServicesAndExchangesReverse(int n) {
    return Backwards(ServicesAndExchanges("ServicesAndExchangesReverse", n));
}

Case ServicesAndExchangesRandomSeeks(int n) {
    return AtRandom(ServicesAndExchanges("ServicesAndExchangesRandomSeeks", n), n);
}

Case EachFrameTwice(int n) {
    Case c = SmallCase("EachFrameTwice", ClipFor(n));
    for (int32_t f : Frames(0, ClipFor(n) - 1)) {
        AppendFrames(c, {f, f});
    }
    return c;
}

Case EveryOtherFrame(int n) {
    Case c = SmallCase("EveryOtherFrame", ClipFor(n));
    for (int32_t start : {0, 1}) {
        for (int32_t f = start; f < ClipFor(n); f += 2) {
            c.script.push_back(Process(f));
        }
    }
    return c;
}

// f, then the frame before it, then the first frame past the step: misses
// that empty the cache right after a step.
Case BackAndAhead(int n) {
    Case c = SmallCase("BackAndAhead", ClipFor(n));
    for (int32_t f = 1; f < ClipFor(n); f += n) {
        AppendFrames(c, {f, f - 1});
        if (f + n < ClipFor(n)) {
            c.script.push_back(Process(f + n));
        }
    }
    return c;
}

// Every clip length from a single frame to three past one step, forwards and
// backwards: the last frames of each take the direct path.
Case ClipLengths(int n) {
    Case c = SmallCase("ClipLengths", 1);
    for (int32_t length = 1; length <= n + 3; ++length) {
        c.script.push_back(Format(CaseClip(length)));
        AppendFrames(c, Frames(0, length - 1));
        AppendFrames(c, Frames(length - 1, 0));
    }
    return c;
}

// Nothing a multiple of anything: an odd width, rows with an odd number of
// padding bytes, frames lower than the clip's MaxHeight.
Case OddGeometry(int n) {
    Case c = SmallCase("OddGeometry", ClipFor(n));
    c.format.Width = 37;
    c.format.MaxWidth = 41;
    c.format.Height = 5;
    c.format.MaxHeight = 9;
    c.format.LineBytes = 41 * 4 + 7;
    AppendFrames(c, Frames(0, ClipFor(n) - 1));
    AppendFrames(c, {4, 2, 3, 5, 1, 0});
    return c;
}

// A body mode switched on by one value: the whole clip in order, then the
// frames `after` out of order.
Case ModeCase(const char* name, int n, int index, int32_t value,
              const std::vector<int32_t>& after) {
    Case c = SmallCase(name, ClipFor(n));
    c.valuesA.push_back({index, value});
    AppendFrames(c, Frames(0, ClipFor(n) - 1));
    AppendFrames(c, after);
    return c;
}

Case ExchangeSomeFrames(int n) {
    return ModeCase("ExchangeSomeFrames", n, ValueExchange, tarvex::ExchangeSomeFrames,
                    {1, 2, 0, 4, 5, 3, 1});
}

Case ExchangeEveryFrame(int n) {
    return ModeCase("ExchangeEveryFrame", n, ValueExchange, tarvex::ExchangeEvery, {2, 3, 1, 0});
}

// A vertical filter that reads source rows after it wrote output rows into
// WorkImage, then exchanges: right only while each worker's Image and
// WorkImage lie in blocks of their own.
Case VerticalFilterExchanges(int n) {
    return ModeCase("VerticalFilterExchanges", n, tarvex::ValueVerticalFilter, 1, {2, 3, 1, 0});
}

// A body that leaves its result in a buffer of its own and points Image at
// it: the frame served is what Image named, as the host would read it.
Case OwnImageBuffer(int n) {
    return ModeCase("OwnImageBuffer", n, tarvex::ValueOwnImage, 1, {2, 3, 1, 0});
}

// A body that leaves a size of its own per frame: smaller ones are served
// from the cache with the size the body left; one taller than the block
// holds (rows it did not write) is computed again, never copied past it.
Case SizesTheBodyLeaves(int n) {
    return ModeCase("SizesTheBodyLeaves", n, tarvex::ValueSizePerFrame, 6, {2, 3, 1, 0, 5, 4});
}

// New values between processing calls, each followed by its update call:
// no frame computed before an update may be served after it.
Case UpdatesBetweenCalls(int n) {
    Case c = SmallCase("UpdatesBetweenCalls", ClipFor(n));
    for (int32_t f : Frames(0, ClipFor(n) - 1)) {
        c.script.push_back(Process(f));
        if (f % n == 0) {
            c.script.push_back((f / n) % 2 == 0 ? SetValueB(f % tarvex::ValueCountB, 40 + f)
                                                : SetValueA(tarvex::ValueTint, 3 * f));
            c.script.push_back(Update(f));
        }
    }
    return c;
}

// Every service a body may call while processing: the carried ones, the ones
// a worker answers itself and the frame-cache request.
Case ServicesWhileProcessing(int n) {
    Case c = SmallCase("ServicesWhileProcessing", ClipFor(n));
    c.valuesA.push_back({tarvex::ValueProcessServices, static_cast<int32_t>(tarvex::AllServices)});
    AppendFrames(c, Frames(0, ClipFor(n) - 1));
    AppendFrames(c, {3, 1, 2, 0, 5, 4});
    return c;
}

// Every body call fails: a step answers worker 0's failure, and a hit the
// failure its copy reported for that frame.
Case FailingResults(int n) {
    Case c = SmallCase("FailingResults", ClipFor(n));
    c.valuesA.push_back({tarvex::ValueResultMode, tarvex::ResultFixed});
    c.valuesA.push_back({tarvex::ValueResult, 0});
    AppendFrames(c, Frames(0, ClipFor(n) - 1));
    return c;
}

// Some frames fail, among them frames that copies compute ahead: each hit
// answers what its own frame's body answered, failure or not, in any order.
Case FailingFramesAhead(int n) {
    Case c = SmallCase("FailingFramesAhead", ClipFor(n));
    c.valuesA.push_back({tarvex::ValueResultMode, tarvex::ResultFailSomeFrames});
    AppendFrames(c, Frames(0, ClipFor(n) - 1));
    for (int32_t step = 0; step + n <= ClipFor(n); step += n) {
        c.script.push_back(Process(step));
        AppendFrames(c, Frames(step + n - 1, step + 1));
    }
    return c;
}

using MakeCase = Case (*)(int workers);

// What a pattern shows of the frames computed ahead, besides its paths: a
// host that moves forward has some computed ahead, one that only steps back
// none.
enum class Ahead { AsThePathsSay, Some, None };

struct Pattern {
    MakeCase make;
    Ahead ahead = Ahead::AsThePathsSay;
};

const Pattern Patterns[] = {
    {Sequential, Ahead::Some},
    {Reverse, Ahead::None},
    {RandomSeeks},
    {ServicesAndExchangesSequential, Ahead::Some},
    {ServicesAndExchangesReverse, Ahead::None},
    {ServicesAndExchangesRandomSeeks},
    {EachFrameTwice},
    {EveryOtherFrame},
    {BackAndAhead},
    {ClipLengths},
    {OddGeometry},
    {ExchangeSomeFrames},
    {ExchangeEveryFrame},
    {UpdatesBetweenCalls},
    {ServicesWhileProcessing},
    {FailingResults},
    {FailingFramesAhead},
    {VerticalFilterExchanges},
    {OwnImageBuffer},
    {SizesTheBodyLeaves},
};

// Processing calls of the numbered copies over the whole run.
size_t CopyRuns(const std::vector<Outcome>& run) {
    size_t runs = 0;
    for (const Outcome& o : run) {
        for (const BodyRun& r : o.bodyRuns) {
            runs += r.body != 0 ? 1 : 0;
        }
    }
    return runs;
}

class Equivalence : public ::testing::TestWithParam<std::tuple<int, Pattern>> {};

TEST_P(Equivalence, EveryCallAsTheBodyAlone) {
    const auto [workers, pattern] = GetParam();
    const std::vector<Outcome> plugin = ExpectCaseHolds(pattern.make(workers), workers);
    if (pattern.ahead == Ahead::Some) {
        EXPECT_GT(CopyRuns(plugin), 0u) << "no frame was computed ahead";
    } else if (pattern.ahead == Ahead::None) {
        EXPECT_EQ(CopyRuns(plugin), 0u) << "frames computed ahead of a step back";
    }
}

INSTANTIATE_TEST_SUITE_P(Deliverables, Equivalence,
                         ::testing::Combine(AllWorkerCounts(), ::testing::ValuesIn(Patterns)),
                         WorkersAndCaseName<Pattern>);

}  // namespace
}  // namespace fixture
