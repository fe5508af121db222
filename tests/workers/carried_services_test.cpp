// Host services that the bodies call while they run on the workers: carried
// to the host's thread, or answered on the worker's own thread, with the
// answers the body alone would get.
#include <gtest/gtest.h>

#include <map>

#include "tests/fixture/session.h"
#include "tests/fixture/worker_counts.h"

namespace fixture {
namespace {

using namespace tarvex;

constexpr int FrameCount = 12;

class CarriedServices : public testing::TestWithParam<int> {
  protected:
    int N() const { return GetParam(); }
};

uint32_t Address(const void* p) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p));
}

TEST_P(CarriedServices, AreAnsweredOnTheHostThreadAndGiveTheBodysOwnResults) {
    standin::Host alone(standin::BodyPath("tarvex.dll"), standin::ClipFormat{});
    Session s(N());
    for (FilterTable* t : {alone.Table(), s.host().Table()}) {
        t->ValuesA[ValueProcessServices] = AllServices;
    }
    alone.Init();
    s.Init();
    s.host().Log().Clear();
    const std::vector<int32_t> frames = standin::MakeOrder(standin::Order::Sequential, FrameCount);
    const std::vector<standin::ProcessResult> want = alone.RunClip(frames);
    const std::vector<standin::ProcessResult> got = s.host().RunClip(frames);
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(got[i].result, want[i].result) << "frame " << i;
        EXPECT_EQ(got[i].checksum, want[i].checksum) << "frame " << i;
    }

    std::map<int32_t, uint32_t> frameThread;
    CollectFrameThreads(*s.Main(), frameThread);
    for (int k = 2; k <= N(); ++k) {
        CollectFrameThreads(*s.Copy(k), frameThread);
    }
    ASSERT_EQ(frameThread.size(), static_cast<size_t>(FrameCount));

    // Offset, where the frame's base lies among the arguments, and whether the
    // call is carried to the host's thread.
    struct Kind {
        int offset;
        int baseArg;
        bool carried;
    };
    const uint32_t table = Address(s.host().Table());
    for (const Kind& kind : {Kind{20, 0, true}, Kind{92, 0, true}, Kind{100, 0, true},
                             Kind{112, 0, true}, Kind{128, 0, false}, Kind{144, 1, false}}) {
        SCOPED_TRACE("offset " + std::to_string(kind.offset));
        const std::vector<standin::ServiceCall> calls = s.host().Log().ByOffset(kind.offset);
        EXPECT_EQ(calls.size(), static_cast<size_t>(FrameCount)) << "one call per frame";
        for (const standin::ServiceCall& c : calls) {
            const int32_t frame =
                static_cast<int32_t>(c.args.at(kind.baseArg) - ProcessServiceBase);
            ASSERT_EQ(frameThread.count(frame), 1u) << "frame " << frame;
            EXPECT_EQ(c.threadId, kind.carried ? s.hostThread() : frameThread[frame])
                << "frame " << frame;
            if (kind.offset == 144) {
                EXPECT_EQ(c.args[0], table) << "the host's own table, frame " << frame;
            }
        }
    }
    // 168 and 180 reach the host's own entries, on the host's thread, from
    // every body.
    EXPECT_EQ(s.host().Log().Count(168), static_cast<size_t>(FrameCount));
    const std::vector<standin::ServiceCall> calls180 = s.host().Log().ByOffset(180);
    EXPECT_EQ(calls180.size(), static_cast<size_t>(FrameCount));
    for (const standin::ServiceCall& c : calls180) {
        EXPECT_EQ(c.threadId, s.hostThread());
        EXPECT_EQ(c.args.at(0), table);
        EXPECT_EQ(c.args.at(1), s.host().Format().HostHandle);
    }
    // Every frame's body asks for frames (its count grows with the frame):
    // the host is asked, on its own thread, whenever the count for every body
    // grows, the last time for the largest.
    const std::vector<standin::ServiceCall> calls176 = s.host().Log().ByOffset(176);
    ASSERT_FALSE(calls176.empty());
    uint32_t previous = 0;
    for (const standin::ServiceCall& c : calls176) {
        EXPECT_EQ(c.threadId, s.hostThread());
        EXPECT_EQ(c.args.at(0), table);
        EXPECT_GT(c.args.at(3), previous) << "a count that did not grow reached the host";
        previous = c.args.at(3);
    }
    const uint32_t largestBody = ProcessServiceBase + FrameCount - 1 + 2;
    EXPECT_EQ(previous, static_cast<uint32_t>(N()) * largestBody + N() + 4);
    for (const standin::ServiceCall& c : s.host().Log().ByOffset(200)) {
        EXPECT_EQ(c.threadId, s.hostThread());
    }

    for (int k = 2; k <= N(); ++k) {
        SCOPED_TRACE("copy " + std::to_string(k));
        const BodyProbe* copy = s.Copy(k);
        const ProbeProcess& r = LastProcess(*copy);
        const uint32_t base = ProcessServiceBase + static_cast<uint32_t>(r.frame);
        EXPECT_EQ(r.services.missingMask, 0u);
        EXPECT_EQ(r.services.results[6], static_cast<int32_t>(s.host().Services().FormulaAnswer(
                                             168, {base, base + 1, base + 2, base + 3})))
            << "168 is answered by the host's own 168";
        EXPECT_EQ(r.services.results[7], 1) << "176, passed on or not";
        EXPECT_EQ(r.services.results[10], 1) << "204";
        EXPECT_EQ(copy->callback204.threadId, r.threadId);
        EXPECT_EQ(copy->callback204.args[0], 0u);
        EXPECT_EQ(copy->callback204.args[1], 1u);
        EXPECT_EQ(copy->callback204.args[2], base);
        EXPECT_EQ(copy->callback204.args[3], base + 1);
    }
    alone.Exit();
}

INSTANTIATE_TEST_SUITE_P(Deliverables, CarriedServices, fixture::AllWorkerCounts(),
                         fixture::WorkersName);

}  // namespace
}  // namespace fixture
