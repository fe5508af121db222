// The host's frame-cache request (service 176): asked first for one frame per
// worker and four to spare, and after that, whenever a body asks for more
// frames than any body before, for that many frames for every body at once.
#include <gtest/gtest.h>

#include <climits>

#include "base/service_table.h"
#include "tests/fixture/call_stub.h"
#include "tests/fixture/clip.h"
#include "tests/fixture/service_log_views.h"
#include "tests/fixture/session.h"
#include "tests/fixture/worker_counts.h"

namespace fixture {
namespace {

constexpr uint32_t StrayTable = 0x0BAD'7AB1u;  // what a caller might pass as the table

class CacheRequest : public testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(session.loaded());
        session.host().Services().SetHandler(CacheRequestOffset, [](const auto& args) {
            // A host that refuses one count: the mark must rise all the same.
            return args[3] == FailedCount() ? 0u : 0x1760'0000u + args[3];
        });
        EXPECT_TRUE(session.Init().has_value());
    }
    // What the host is asked to keep for a body's count.
    static uint32_t HostCount(int32_t bodyCount) {
        return static_cast<uint32_t>(GetParam() * bodyCount + GetParam() + 4);
    }
    static uint32_t FailedCount() { return HostCount(3); }
    int32_t HookCount() const { return GetParam() + 4; }

    // A request made through the plug-in's table as a body would; answers
    // whether it reached the host, and checks what the host got if it did.
    bool Request(HostServiceTable* proxy, int32_t count, uint32_t* answer) {
        standin::Host& host = session.host();
        const std::vector<uint32_t> words = {StrayTable, 111, 222, static_cast<uint32_t>(count),
                                             333};
        const size_t mark = host.Log().Size();
        *answer = CallEntry(EntryAt(proxy, CacheRequestOffset), words);
        const std::vector<standin::ServiceCall> calls = CallsSince(host.Log(), mark);
        if (calls.empty()) {
            return false;
        }
        EXPECT_EQ(calls.size(), 1u);
        std::vector<uint32_t> expected = words;
        expected[0] = Word(session.table());
        expected[3] = HostCount(count);
        EXPECT_EQ(calls[0].args, expected);
        EXPECT_EQ(calls[0].threadId, host.ThreadId());
        return true;
    }

    Session session{GetParam(), ClipSetup{SmallClip()}};
};

TEST_P(CacheRequest, FirstCallAsksBeforeAnythingElseAndLaterCallsDoNot) {
    standin::Host& host = session.host();
    const standin::ClipFormat clip = host.Format();
    const std::vector<int32_t> frames = standin::MakeOrder(standin::Order::Sequential, 10);
    for (int32_t frame : frames) {
        SCOPED_TRACE(frame);
        const size_t mark = host.Log().Size();
        host.Process(frame);
        const std::vector<standin::ServiceCall> calls = CallsSince(host.Log(), mark);
        if (frame != 0) {
            EXPECT_EQ(CountOffset(calls, CacheRequestOffset), 0u);
            continue;
        }
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls[0].offset, CacheRequestOffset);
        EXPECT_EQ(calls[0].threadId, host.ThreadId());
        const std::vector<uint32_t> expected = {
            Word(session.table()), static_cast<uint32_t>(clip.MaxWidth),
            static_cast<uint32_t>(clip.MaxHeight), static_cast<uint32_t>(HookCount()), 0};
        EXPECT_EQ(calls[0].args, expected);
        EXPECT_EQ(CountOffset(calls, CacheRequestOffset), 1u);
    }
}

TEST_P(CacheRequest, PassesOnlyGrowingCountsAndKeepsTheMarkAfterExit) {
    HostServiceTable* proxy = session.ServicesSeenByDirectFrame();
    ASSERT_NE(proxy, nullptr);
    // The hook asked for the step's frames alone: a body count of zero or
    // below asks for no more.
    const struct {
        int32_t count;
        bool reachesHost;
    } steps[] = {
        {0, false}, {-1, false}, {INT_MIN, false}, {1, true},
        {1, false}, {2, true},   {1, false},       {3, true},  // the host refuses this one
        {3, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.count);
        uint32_t answer = 0;
        EXPECT_EQ(Request(proxy, step.count, &answer), step.reachesHost);
        if (!step.reachesHost) {
            EXPECT_EQ(answer, 1u);
        } else if (HostCount(step.count) == FailedCount()) {
            EXPECT_EQ(answer, 0u);
        } else {
            EXPECT_EQ(answer, 0x1760'0000u + HostCount(step.count));
        }
    }

    // After the exit the plug-in, its table and the host's are still there,
    // and the mark is where it was.
    EXPECT_TRUE(session.Exit().has_value());
    uint32_t answer = 0;
    EXPECT_FALSE(Request(proxy, 0, &answer));
    EXPECT_EQ(answer, 1u);
    EXPECT_FALSE(Request(proxy, 3, &answer));
    EXPECT_EQ(answer, 1u);
    EXPECT_TRUE(Request(proxy, 4, &answer));
}

// A body that asks for more frames than the hook raises the mark: its request
// comes after the hook's own within the call and reaches the host.
TEST_P(CacheRequest, BodyRequestRaisesTheMark) {
    session.table()->ValuesA[tarvex::ValueProcessServices] = tarvex::Service176;
    standin::Host& host = session.host();
    const int32_t last = host.Format().FrameCount - 1;
    host.Process(last);
    const std::vector<standin::ServiceCall> calls = host.Log().ByOffset(CacheRequestOffset);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].args[3], static_cast<uint32_t>(HookCount()));
    const uint32_t base = tarvex::ProcessServiceBase + static_cast<uint32_t>(last);
    const std::vector<uint32_t> fromBody = {Word(session.table()), base, base + 1,
                                            HostCount(static_cast<int32_t>(base + 2)), base + 3};
    EXPECT_EQ(calls[1].args, fromBody);

    HostServiceTable* proxy = tarvex::LastProcess(*session.Main()).hostServices;
    uint32_t answer = 0;
    EXPECT_FALSE(Request(proxy, static_cast<int32_t>(base + 2), &answer));
    EXPECT_EQ(answer, 1u);
    EXPECT_TRUE(Request(proxy, static_cast<int32_t>(base + 3), &answer));
}

INSTANTIATE_TEST_SUITE_P(Workers, CacheRequest, AllWorkerCounts(), WorkersName);

}  // namespace
}  // namespace fixture
