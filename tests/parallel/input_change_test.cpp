// Changes the host makes between processing calls without an update call:
// a frame computed ahead is served only while everything its body could see
// is as it was, and a call for the frame just asked for is computed again.
// After each change every call answers as the body alone does, and frame 1,
// which the window computes ahead with the first call, is computed again on
// a worker where the change is one its body can see, and only there.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "testbody/tarvex_controls.h"
#include "tests/fixture/case_catalog.h"
#include "tests/fixture/expected_paths.h"
#include "tests/fixture/same_as_body.h"

namespace fixture {
namespace {

struct ChangeCase {
    const char* name;
    // The actions between the step for frame 0 and the calls for frames 1 on.
    std::vector<Action> (*change)(const Case& c);
    // How the first call after them, for frame 1, is answered: from the
    // frame computed ahead, or computed again on a worker, or directly.
    enum class After { Kept, Again, Direct } after;
    bool dataBlockFlag = true;
    // The actions come before the step instead, which makes the change while
    // it runs.
    bool duringTheStep = false;
};

// Names the case in the test's output instead of its bytes.
void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.name;
}

standin::ClipFormat Changed(const Case& c, void (*edit)(standin::ClipFormat&)) {
    standin::ClipFormat f = c.format;
    edit(f);
    return f;
}

const ChangeCase ChangeCases[] = {
    {"NothingChanged",
     [](const Case&) { return std::vector<Action>{SetValueA(tarvex::ValueTint, 7)}; },
     ChangeCase::After::Kept},
    {"SizeSameRowLength",
     [](const Case& c) {
         return std::vector<Action>{Format(Changed(c, [](standin::ClipFormat& f) {
             f.Width = f.MaxWidth = 20;
             f.Height = 7;
         }))};
     },
     ChangeCase::After::Again},
    {"MaxWidth",
     [](const Case& c) {
         return std::vector<Action>{
             Format(Changed(c, [](standin::ClipFormat& f) { f.MaxWidth = 25; }))};
     },
     ChangeCase::After::Again},
    {"MaxHeight",
     [](const Case& c) {
         return std::vector<Action>{
             Format(Changed(c, [](standin::ClipFormat& f) { f.MaxHeight = 9; }))};
     },
     ChangeCase::After::Again},
    {"FrameCount",
     [](const Case& c) {
         return std::vector<Action>{
             Format(Changed(c, [](standin::ClipFormat& f) { f.FrameCount += 3; }))};
     },
     ChangeCase::After::Again},
    {"HostHandle",
     [](const Case& c) {
         return std::vector<Action>{
             Format(Changed(c, [](standin::ClipFormat& f) { f.HostHandle += 1; }))};
     },
     ChangeCase::After::Again},
    {"ValueOfArrayA",
     [](const Case&) { return std::vector<Action>{SetValueA(tarvex::ValueTint, 8)}; },
     ChangeCase::After::Again},
    {"ValueOfArrayB", [](const Case&) { return std::vector<Action>{SetValueB(3, 77)}; },
     ChangeCase::After::Again},
    {"BlockByteWithFlag", [](const Case&) { return std::vector<Action>{SetBlockByte(5, 0xA5)}; },
     ChangeCase::After::Again},
    // Without the flag no body sees the host's block: nothing to compute again.
    {"BlockByteWithoutFlag", [](const Case&) { return std::vector<Action>{SetBlockByte(5, 0xA5)}; },
     ChangeCase::After::Kept, false},
    // The body's own flag: with it cleared no body sees the block any more.
    {"BlockFlagCleared", [](const Case&) { return std::vector<Action>{SetBlockFlag(false)}; },
     ChangeCase::After::Again},
    {"BlockFlagSet", [](const Case&) { return std::vector<Action>{SetBlockFlag(true)}; },
     ChangeCase::After::Again, false},
    // A byte of FrameProcInfo that no field names, which the body reads.
    {"OpaqueByte", [](const Case&) { return std::vector<Action>{SetOpaqueByte(40, 0x5A)}; },
     ChangeCase::After::Again},
    // The host shows frame 1, the clip is edited, the host asks for frame 1
    // again: computed alone from the new source, and so are the frames after it.
    {"SourceEditBeforeRepeatedCall",
     [](const Case&) {
         return std::vector<Action>{Process(1), EditClip()};
     },
     ChangeCase::After::Direct},
    // The host changes a value from inside a service a body calls during the
    // step: the frames ahead were computed, in part, with the value the step
    // began with, so the next call, which sees the new one, is not served
    // from them. The value gives every frame a size of its own but frame 0.
    {"ValueChangedDuringTheStep",
     [](const Case&) {
         return std::vector<Action>{
             SetValueA(tarvex::ValueProcessServices, static_cast<int32_t>(tarvex::Service180)),
             SetValueAFromService180(tarvex::ValueSizePerFrame, 1)};
     },
     ChangeCase::After::Again, true, true},
    // The same with a value every frame shows, frame 0 too: as the body alone,
    // whose frame 0 sees it after the service that changed it, worker 0 must
    // compute with the value as the host's answer left it.
    {"ValueFrameZeroShowsChangedDuringTheStep",
     [](const Case&) {
         return std::vector<Action>{
             SetValueA(tarvex::ValueProcessServices, static_cast<int32_t>(tarvex::Service180)),
             SetValueAFromService180(tarvex::ValueTint, 9)};
     },
     ChangeCase::After::Again, true, true},
};

Case ChangeCaseFor(const ChangeCase& change, int n) {
    Case c = SmallCase(change.name, ClipFor(n));
    c.valuesA.push_back({tarvex::ValueSeesClipFields, 1});
    c.valuesA.push_back({tarvex::ValueSeesOpaque, 1});
    c.dataBlockFlag = change.dataBlockFlag;
    const std::vector<Action> actions = change.change(c);
    if (!change.duringTheStep) {
        c.script.push_back(Process(0));
    }
    c.script.insert(c.script.end(), actions.begin(), actions.end());
    if (change.duringTheStep) {
        c.script.push_back(Process(0));
    }
    AppendFrames(c, Frames(1, ClipFor(n) - 1));
    AppendFrames(c, Frames(n, 1));
    return c;
}

class InputChange : public ::testing::TestWithParam<std::tuple<int, ChangeCase>> {};

TEST_P(InputChange, FramesAfterTheChangeAsTheBodyAlone) {
    const auto [workers, change] = GetParam();
    const Case c = ChangeCaseFor(change, workers);
    const std::vector<Path> paths = ExpectedPaths(c, workers);
    size_t first = 1;
    for (const Action& a : change.change(c)) {
        first += a.kind == Action::Kind::Process ? 1 : 0;
    }
    ASSERT_GT(paths.size(), first);
    ASSERT_EQ(paths[0], Path::Window);
    ASSERT_EQ(paths[first], change.after == ChangeCase::After::Direct ? Path::Direct : Path::Window)
        << "the call for frame 1 after the change";
    const std::vector<Outcome> plugin = ExpectCaseHolds(c, workers);
    // The frame computed ahead is used or made again; once made again it is
    // not made a third time before the host asks for it.
    if (change.after != ChangeCase::After::Direct && plugin.size() > first) {
        int madeOnWorkers = 0;
        for (size_t i = 0; i <= first; ++i) {
            for (const BodyRun& run : plugin[i].bodyRuns) {
                madeOnWorkers += run.frame == 1 && !run.onHostThread ? 1 : 0;
            }
        }
        EXPECT_EQ(madeOnWorkers, change.after == ChangeCase::After::Kept ? 1 : 2)
            << "frame 1 made on the workers up to the call for it";
    }
}

INSTANTIATE_TEST_SUITE_P(Deliverables, InputChange,
                         ::testing::Combine(AllWorkerCounts(), ::testing::ValuesIn(ChangeCases)),
                         [](const ::testing::TestParamInfo<InputChange::ParamType>& info) {
                             return WorkersLabel(std::get<0>(info.param)) + "_" +
                                    std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace fixture
