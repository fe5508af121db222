// The heart of the parallel step: whatever the host asks for, in whatever
// order, each deliverable hands back exactly what the body alone makes.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/service_table.h"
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

// Filters as they are commonly written: what their callbacks find in the
// table, where they keep what they found, and whether they start at all.
constexpr int32_t CarriedServices =
    static_cast<int32_t>(tarvex::Service20 | tarvex::Service92 | tarvex::Service100 |
                         tarvex::Service112 | tarvex::Service180 | tarvex::Service200);
constexpr int32_t LocalServices = static_cast<int32_t>(tarvex::Service128 | tarvex::Service144 |
                                                       tarvex::Service176 | tarvex::Service204);

// A body that keeps, at init and at every update, what it saw there (every
// value, the data block, its module's name, the answers of the services it
// called, carried ones among them) and uses it for every frame; and calls
// services in its exit too.
Case RemembersWhatInitAndUpdateSaw(int n) {
    Case c = SmallCase("RemembersWhatInitAndUpdateSaw", ClipFor(n));
    c.valuesA.push_back({tarvex::ValueRemembersLifecycle, 1});
    c.valuesA.push_back({tarvex::ValueInitServices, CarriedServices | LocalServices});
    c.valuesA.push_back({tarvex::ValueUpdateServices, CarriedServices | LocalServices});
    c.valuesA.push_back({tarvex::ValueExitServices, CarriedServices});
    AppendFrames(c, Frames(0, n + 1));
    c.script.push_back(SetBlockByte(3, 0x5C));
    c.script.push_back(Update(3));
    AppendFrames(c, Frames(n + 2, ClipFor(n) - 1));
    c.script.push_back(SetValueA(tarvex::ValueTint, 11));
    c.script.push_back(Update(4));
    AppendFrames(c, {1, 2, 3, 0});
    return c;
}

// A host that only steps back never runs a step, so no copy ever processes
// a frame: its exit, which reads the values and calls services, still finds
// the host's.
Case ExitAfterPlayingOnlyBackwards(int n) {
    Case c = Backwards(SmallCase("ExitAfterPlayingOnlyBackwards", ClipFor(n)));
    c.valuesA.push_back({tarvex::ValueExitServices, CarriedServices | LocalServices});
    c.valuesA.push_back({tarvex::ValueRemembersLifecycle, 1});
    return c;
}

// A body that keeps the service table its init was given and calls the
// host through it from its processing callback, temporal fetches included.
Case KeepsItsServiceTable(int n) {
    Case c = SmallCase("KeepsItsServiceTable", ClipFor(n));
    c.valuesA.push_back({tarvex::ValueKeepsServices, 1});
    c.valuesA.push_back({tarvex::ValueProcessServices, CarriedServices | LocalServices});
    c.valuesA.push_back({tarvex::ValueTemporalRadius, 1});
    AppendFrames(c, Frames(0, ClipFor(n) - 1));
    AppendFrames(c, {3, 1, 2, 0});
    return c;
}

// A body that reads its settings through the table its GetFilterTable
// returned, not the one it is passed, while the host changes them.
Case ReadsItsOwnTable(int n) {
    Case c = SmallCase("ReadsItsOwnTable", ClipFor(n));
    c.valuesA.push_back({tarvex::ValueReadsOwnTable, 1});
    for (int32_t f : Frames(0, ClipFor(n) - 1)) {
        c.script.push_back(Process(f));
        if (f % (n + 1) == 0) {
            c.script.push_back(SetValueA(tarvex::ValueTint, 20 + f));
            c.script.push_back(SetValueB(f % tarvex::ValueCountB, 60 + f));
        }
    }
    return c;
}

// A body that puts a processing callback of its own into its table at init:
// Brennik takes it as the body's and stays in between.
Case SetsItsProcessingAtInit(int n) {
    return ModeCase("SetsItsProcessingAtInit", n, tarvex::ValueSetsProcessAtInit, 1, {2, 3, 1, 0});
}

// Bodies that refuse to start in some copies or in all of them, or whose own
// init fails: the workers that started carry the frames, or none does.
Case AllowsOneInstance(int n) {
    return ModeCase("AllowsOneInstance", n, tarvex::ValueOneInstance, 1, {2, 3, 1, 0});
}

Case LaterCopiesRefuseToStart(int n) {
    return ModeCase("LaterCopiesRefuseToStart", n, tarvex::ValueInitFailsFrom, 3, {2, 3, 1, 0});
}

Case MainBodyRefusesToStart(int n) {
    return ModeCase("MainBodyRefusesToStart", n, tarvex::ValueInitFailsFrom, 1, {2, 3, 1, 0});
}

// Exit and init again: every body keeps what its update set, the copies as
// the main body, and starts afresh.
Case InitAgainAfterExit(int n) {
    Case c = SmallCase("InitAgainAfterExit", ClipFor(n));
    c.valuesA.push_back({tarvex::ValueRemembersLifecycle, 1});
    AppendFrames(c, Frames(0, n));
    c.script.push_back(Update(6));
    AppendFrames(c, Frames(n + 1, 2 * n + 1));
    c.script.push_back(Exit());
    AppendFrames(c, {2, 3});
    c.script.push_back(SetValueA(tarvex::ValueTint, 13));
    c.script.push_back(Init());
    AppendFrames(c, Frames(0, ClipFor(n) - 1));
    return c;
}

// A host that calls init again without an exit between (a new project): every
// body's init runs again and sees the values as they are now.
Case InitAgainWithoutExit(int n) {
    Case c = SmallCase("InitAgainWithoutExit", ClipFor(n));
    c.valuesA.push_back({tarvex::ValueRemembersLifecycle, 1});
    AppendFrames(c, Frames(0, n + 1));
    c.script.push_back(SetValueA(tarvex::ValueTint, 19));
    c.script.push_back(Init());
    AppendFrames(c, Frames(n + 2, ClipFor(n) - 1));
    return c;
}

// A host that works on its own after each call, as it runs its other filters
// and shows each frame, while the workers compute ahead and call services
// (carried ones wait for the host's next call), now and then for long.
Case HostWorksBetweenCalls(int n) {
    Case c = SmallCase("HostWorksBetweenCalls", ClipFor(n));
    c.valuesA.push_back({tarvex::ValueProcessServices, CarriedServices | LocalServices});
    c.valuesA.push_back({tarvex::ValueWorkload, 20});
    for (int32_t f : Frames(0, ClipFor(n) - 1)) {
        c.script.push_back(Process(f));
        c.script.push_back(Pause(f % 5 == 4 ? 30000 : 1500 * (f % 3)));
    }
    return c;
}

// While the workers compute ahead, the host changes a value, sends an update,
// jumps back and forward, and asks for the same frame again.
Case ChangesWhileComputingAhead(int n) {
    Case c = SmallCase("ChangesWhileComputingAhead", ClipFor(n));
    c.valuesA.push_back({tarvex::ValueProcessServices, CarriedServices});
    c.valuesA.push_back({tarvex::ValueWorkload, 20});
    AppendFrames(c, {0, 1});
    c.script.push_back(SetValueA(tarvex::ValueTint, 21));
    AppendFrames(c, {2, 3});
    c.script.push_back(Pause(3000));
    c.script.push_back(Update(5));
    AppendFrames(c, {4, 5, 1, 2, 3, 3, 4, n + 4});
    c.script.push_back(SetBlockByte(9, 0x33));
    c.script.push_back(SetBlockByte(tarvex::DataBlockSize - 2, 0x71));  // near the block's end
    AppendFrames(c, Frames(n + 5, ClipFor(n) - 1));
    return c;
}

// Hosts that behave otherwise than the stand-in's defaults.
// One that refuses every frame-cache request: its cache holds one frame, and
// every frame it hands out is overwritten by the next one asked for, while
// the bodies read their own frames through the frame service.
Case HostRefusesItsCache(int n) {
    Case c = ServicesAndExchanges("HostRefusesItsCache", n);
    c.host.cacheGrantLimit = 0;
    AppendFrames(c, Frames(0, ClipFor(n) - 1));
    AppendFrames(c, {2, 3, 5, 4, 6});
    return c;
}

// One that says yes to a request but keeps no more frames than a frame for
// each worker and the few Brennik asks for beside them.
Case HostCutsItsCache(int n) {
    Case c = SmallCase("HostCutsItsCache", ClipFor(n));
    c.host.cacheGrantLimit = n + 4;
    AppendFrames(c, Frames(0, ClipFor(n) - 1));
    return c;
}

// One that writes a size of its own for a frame it cannot give, which belongs
// to no image: the body works on the host's image with the host's own size.
Case SizeForAMissingFrame(int n) {
    Case c = SmallCase("SizeForAMissingFrame", ClipFor(n));
    c.host.missingFrameSize = {standin::MissingFrameSize::Kind::Given, 99, 77};
    for (int32_t f : {0, 3, n + 1, ClipFor(n) - 1}) {
        c.overrides[f] = standin::FrameOverride{true, 0, 0};
    }
    AppendFrames(c, Frames(0, ClipFor(n) - 1));
    AppendFrames(c, {3, n + 1});
    return c;
}

// Hosts that hand some callbacks a table of their own making instead of the
// one GetFilterTable returned (the same values and block): processing and
// update, or init and exit.
Case TablesOfTheHostsOwn(const char* name, int n, unsigned calls) {
    Case c = ServicesAndExchanges(name, n);
    c.host.copyTableCalls = calls;
    AppendFrames(c, Frames(0, n + 1));
    c.script.push_back(SetValueA(tarvex::ValueTint, 17));
    c.script.push_back(Update(2));
    AppendFrames(c, Frames(n + 2, ClipFor(n) - 1));
    return c;
}

Case ProcessingGetsTheHostsOwnTable(int n) {
    return TablesOfTheHostsOwn("ProcessingGetsTheHostsOwnTable", n,
                               standin::CallProcess | standin::CallUpdate);
}

Case InitGetsTheHostsOwnTable(int n) {
    return TablesOfTheHostsOwn("InitGetsTheHostsOwnTable", n,
                               standin::CallInit | standin::CallExit);
}

// A host that renders a frame from inside a service it answers: inside a
// worker's carried 180, and inside the main body's own 20 on the direct path
// (a step back).
Case ProcessingCallsFromInsideServices(int n) {
    Case c = SmallCase("ProcessingCallsFromInsideServices", ClipFor(n));
    c.valuesA.push_back({tarvex::ValueProcessServices,
                         static_cast<int32_t>(tarvex::Service20 | tarvex::Service180)});
    c.script.push_back(NestProcess(Service180Offset, 2));
    AppendFrames(c, Frames(0, n + 1));
    c.script.push_back(NestProcess(Service20Offset, n));
    AppendFrames(c, {1, 0});
    c.script.push_back(NestProcess(Service180Offset, 0));
    AppendFrames(c, Frames(1, ClipFor(n) - 1));
    return c;
}

// Frames of 1920 x 1080, each more than the streamed copies' threshold: the
// copies of sources and results cross the threads as in a real clip.
Case FullHdFrames(int n) {
    Case c = SmallCase("FullHdFrames", 2 * n + 2);
    c.format = standin::FullHdClip(2 * n + 2);
    c.valuesA.push_back({tarvex::ValueLightFilter, 1});
    c.valuesA.push_back({ValueExchange, tarvex::ExchangeSomeFrames});
    AppendFrames(c, Frames(0, 2 * n + 1));
    AppendFrames(c, {n, 2});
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
    {RemembersWhatInitAndUpdateSaw, Ahead::Some},
    {ExitAfterPlayingOnlyBackwards, Ahead::None},
    {KeepsItsServiceTable, Ahead::Some},
    {ReadsItsOwnTable, Ahead::Some},
    {SetsItsProcessingAtInit, Ahead::Some},
    {AllowsOneInstance, Ahead::None},
    {LaterCopiesRefuseToStart, Ahead::Some},
    {MainBodyRefusesToStart, Ahead::None},
    {InitAgainAfterExit, Ahead::Some},
    {InitAgainWithoutExit, Ahead::Some},
    {HostWorksBetweenCalls, Ahead::Some},
    {ChangesWhileComputingAhead, Ahead::Some},
    {HostRefusesItsCache, Ahead::Some},
    {HostCutsItsCache, Ahead::Some},
    {SizeForAMissingFrame, Ahead::Some},
    {ProcessingGetsTheHostsOwnTable, Ahead::Some},
    {InitGetsTheHostsOwnTable, Ahead::Some},
    {ProcessingCallsFromInsideServices, Ahead::Some},
    {FullHdFrames, Ahead::Some},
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
