// Numbered copies of the body are modules of their own; the barrier proves
// that instances really run at once.
#include <gtest/gtest.h>

#include <thread>

#include "body_fixture.h"
#include "standin/temp_folder.h"

namespace tarvex_test {
namespace {

using namespace tarvex;

// tarvex.dll copied into a folder of its own as tarvex.dll and tarvex-2.dll.
class CopyDir {
  public:
    CopyDir() {
        for (const char* name : {"tarvex.dll", "tarvex-2.dll"}) {
            folder_.Copy(BodyPath("tarvex.dll"), name);
        }
    }
    std::string Path(const char* name) const { return folder_.File(name); }

  private:
    standin::TempFolder folder_;
};

class BodyCopies : public ::testing::Test {
  protected:
    CopyDir dir;  // outlives the modules
    Module main{dir.Path("tarvex.dll")};
    Module second{dir.Path("tarvex-2.dll")};
};

TEST_F(BodyCopies, HaveIndependentData) {
    ASSERT_NE(main.Handle(), second.Handle());
    EXPECT_EQ(GetModuleHandleA(dir.Path("tarvex-2.dll").c_str()), second.Handle());
    EXPECT_EQ(main.Probe()->module, main.Handle());
    EXPECT_EQ(second.Probe()->module, second.Handle());
    EXPECT_NE(main.Probe(), second.Probe());
    ASSERT_NE(main.Table(), second.Table());
    EXPECT_NE(main.Table()->ValuesA, second.Table()->ValuesA);
    EXPECT_NE(main.Table()->DataBlock, second.Table()->DataBlock);

    main.Table()->ValuesA[ValueTint] = 5;
    EXPECT_EQ(second.Table()->ValuesA[ValueTint], 0);
    main.Table()->ValuesA[ValueTint] = 0;

    TestFrame frame(16, 2, 64, 0);
    Process(main.Table(), frame);
    EXPECT_EQ(main.Probe()->processCalls, 1);
    EXPECT_EQ(second.Probe()->processCalls, 0);
}

// Runs one frame on a thread of its own, with the barrier armed.
struct FrameRun {
    FrameRun(FilterTable& source, int frameNumber, int32_t barrier)
        : copy(source), frame(23, 3, 23 * 4 + 8, frameNumber) {
        copy.valuesA[ValueBarrier] = barrier;
    }
    TableCopy copy;
    TestFrame frame;
    void operator()() { Process(&copy.table, frame); }
};

TEST_F(BodyCopies, MeetAtTheBarrierAndAgreeWithOneThread) {
    FrameRun first(*main.Table(), 0, 2);
    FrameRun other(*second.Table(), 1, 2);
    std::thread a(std::ref(first));
    std::thread b(std::ref(other));
    a.join();
    b.join();
    for (Module* m : {&main, &second}) {
        EXPECT_EQ(LastProcess(*m->Probe()).barrier, BarrierMet);
        EXPECT_EQ(m->Probe()->maxInsideProcess, 1);
    }
    EXPECT_NE(LastProcess(*main.Probe()).threadId, LastProcess(*second.Probe()).threadId);

    // The same frames on this thread through the main module alone.
    for (FrameRun* r : {&first, &other}) {
        FrameRun alone(*main.Table(), r->frame.info.Frame, 0);
        alone();
        EXPECT_EQ(alone.frame.ImageBytes(), r->frame.ImageBytes());
    }
}

// What a wrapper that ran one module on two threads would leave in the probe.
TEST_F(BodyCopies, OneModuleOnTwoThreadsShowsInItsProbe) {
    FrameRun first(*main.Table(), 6, 2);
    FrameRun other(*main.Table(), 7, 2);
    std::thread a(std::ref(first));
    std::thread b(std::ref(other));
    a.join();
    b.join();
    EXPECT_EQ(main.Probe()->barrierMet, 2);
    EXPECT_EQ(main.Probe()->maxInsideProcess, 2);
}

}  // namespace
}  // namespace tarvex_test
