// Whole clips through the plug-in against the body loaded alone, and the
// frames that the body runs on the host's own thread.
#include <gtest/gtest.h>

#include <cstddef>

#include "base/service_table.h"
#include "tests/fixture/body_alone.h"

namespace fixture {
namespace {

using namespace tarvex;

// Both tests take their expected frames from BodyAlone, keyed by frame number, then open a Session
// with the same ClipSetup and compare what its host returns for each frame. Matching output alone
// would not show which path was taken, so the tests also read CopyProcessCalls, the main body's
// probe and the host's log. The suite runs once per worker count, and that count decides where the
// end of a clip begins.
class Processing : public testing::TestWithParam<int> {};

TEST_P(Processing, ClipGivesWhatTheBodyAloneGives) {
    const struct {
        const char* name;
        std::vector<std::pair<int, int32_t>> values;
    } valueSets[] = {
        {"plain", {}},
        // The body answers 1, as a hit does: results compare on every frame.
        {"services, exchanges",
         {{ValueProcessServices,
           static_cast<int32_t>(Service20 | Service92 | Service100 | Service112 | Service128 |
                                Service144 | Service200)},
          {ValueExchange, ExchangeSomeFrames},
          {ValueTint, 9}}},
    };
    for (const auto& set : valueSets) {
        ClipSetup setup{SmallClip(), set.values};
        // One sequential run of the body serves as reference for all three orders, since results
        // are looked up by frame number. This holds only while a frame's output does not depend on
        // the frames requested before it.
        const std::map<int32_t, FrameOutput> want =
            BodyAlone(setup, standin::MakeOrder(standin::Order::Sequential, 10));
        // Each order gets its own session, so no cached frame or call count carries over from the
        // order before.
        for (standin::Order order :
             {standin::Order::Sequential, standin::Order::Reverse, standin::Order::Random}) {
            SCOPED_TRACE(testing::Message() << set.name << ", order " << static_cast<int>(order));
            Session session(GetParam(), setup);
            ASSERT_TRUE(session.loaded());
            EXPECT_TRUE(session.Init().has_value());
            for (const standin::ProcessResult& r :
                 session.host().RunClip(standin::MakeOrder(order, 10, 5))) {
                ExpectSameFrame(r, want.at(r.frame));
            }
            // Frames are computed ahead where the host moves forward, never
            // for a host that only steps back.
            if (order == standin::Order::Sequential) {
                EXPECT_GT(session.CopyProcessCalls(), 0) << "no frame was computed ahead";
            } else if (order == standin::Order::Reverse) {
                EXPECT_EQ(session.CopyProcessCalls(), 0) << "frames computed ahead of a step back";
            }
        }
    }
}

// Frames from which fewer than WorkerCount remain run the main body on the
// host's thread, with the proxy table in place; the frame service writes the
// frame's size straight into the host's FrameProcInfo.
TEST_P(Processing, FramesNearTheEndRunTheBodyDirectly) {
    const int n = GetParam();
    const struct {
        const char* name;
        int32_t frameCount;
        int32_t firstDirect;
    } cases[] = {
        {"end of the clip", 10, 10 - (n - 1)},
        {"fewer frames than workers", n - 1, 0},
        {"clip of one frame", 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClipSetup setup{SmallClip(c.frameCount)};
        std::vector<int32_t> frames;
        for (int32_t f = c.firstDirect; f < c.frameCount; ++f) {
            frames.push_back(f);
            // Neighbouring frames get different sizes, so a size left over from the previous frame
            // shows up: frame 8 is 31 x 7, frame 9 is 32 x 8.
            setup.overrides[f] = standin::FrameOverride{false, 30 + f % 7, 5 + f % 6};
        }
        const std::map<int32_t, FrameOutput> want = BodyAlone(setup, frames);

        Session session(n, setup);
        ASSERT_TRUE(session.loaded());
        standin::Host& host = session.host();
        bool inHostsRecord = false;
        host.Services().SetHandler(FrameServiceOffset, [&](const std::vector<uint32_t>& args) {
            const auto* width = reinterpret_cast<const uint8_t*>(args[3]);
            // The service receives only the addresses of Width and Height. Stepping back from
            // Width gives the start of the record, whose Image and Frame then tell whether it is
            // the host's own.
            const auto* info =
                reinterpret_cast<const FrameProcInfo*>(width - offsetof(FrameProcInfo, Width));
            inHostsRecord = args[4] == args[3] + 4 && info->Image == host.ImageBuffer() &&
                            static_cast<uint32_t>(info->Frame) == args[2];
            return host.Services().DefaultAnswer(FrameServiceOffset, args);
        });
        EXPECT_TRUE(session.Init().has_value());
        for (int32_t frame : frames) {
            SCOPED_TRACE(frame);
            // Cleared for each frame, so that a true left by the previous call cannot pass for
            // this one.
            inHostsRecord = false;
            const int32_t mainCalls = session.Main()->processCalls;
            const size_t mark = host.Log().Size();
            const standin::ProcessResult r = host.Process(frame);
            ExpectSameFrame(r, want.at(frame));

            const std::vector<standin::ServiceCall> calls = CallsSince(host.Log(), mark);
            ASSERT_EQ(CountOffset(calls, FrameServiceOffset), 1u);
            EXPECT_TRUE(inHostsRecord);
            // Exactly one more call means that the probe entry read next belongs to this frame.
            ASSERT_EQ(session.Main()->processCalls, mainCalls + 1);
            const ProbeProcess& body = LastProcess(*session.Main());
            EXPECT_EQ(body.threadId, host.ThreadId());
            EXPECT_EQ(body.table, session.table());
            EXPECT_TRUE(session.InPlugin(body.hostServices));
            // The body saw the plug-in's services during the call; afterwards the table must hold
            // the host's pointer again.
            EXPECT_EQ(session.table()->HostServices, host.ServiceTablePointer());
        }
        EXPECT_EQ(session.CopyProcessCalls(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Workers, Processing, AllWorkerCounts(), WorkersName);

}  // namespace
}  // namespace fixture
