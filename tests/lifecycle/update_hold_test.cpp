// While the host's service 180 runs, the host may call the plug-in's update
// callback. Such a call is answered at once and leaves the bodies and the
// frames computed ahead alone; once the service returns, updates get through.
#include <gtest/gtest.h>

#include "base/service_table.h"
#include "tests/fixture/body_alone.h"
#include "tests/fixture/call_stub.h"

namespace processing {
namespace {

class UpdateHold : public testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(session.loaded());
        session.host().Services().SetHandler(Service180Offset, [this](const auto& args) {
            FilterTable* table = session.table();
            nestedAnswers.push_back(table->UpdateCallback(table, 77));
            return 0x1800'0000u + args[2];
        });
        EXPECT_TRUE(session.Init().has_value());
    }

    int32_t BodyUpdateCalls() const {
        int32_t calls = session.Main()->updateCalls;
        for (int k = 1; k < GetParam(); ++k) {
            calls += session.Copy(k + 1)->updateCalls;
        }
        return calls;
    }

    // An update that is not held back reaches the main body.
    void ExpectUpdateGetsThrough(int32_t argument) {
        const int32_t before = session.Main()->updateCalls;
        EXPECT_EQ(session.host().Update(argument), tarvex::UpdateResultBase + argument);
        EXPECT_EQ(session.Main()->updateCalls, before + 1);
    }

    Session session{GetParam(), ClipSetup{SmallClip()}};
    std::vector<int32_t> nestedAnswers;
};

TEST_P(UpdateHold, UpdateDuringTheServiceKeepsTheFramesComputedAhead) {
    standin::Host& host = session.host();
    HostServiceTable* proxy = session.ServicesSeenByDirectFrame();
    ASSERT_NE(proxy, nullptr);
    host.Process(0);  // a parallel step: frames 1 .. N - 1 wait in the cache

    const int32_t updates = BodyUpdateCalls();
    size_t mark = host.Log().Size();
    const uint32_t answer = CallEntry(EntryAt(proxy, Service180Offset), {0x0BADu, 5, 6});
    const std::vector<standin::ServiceCall> calls = CallsSince(host.Log(), mark);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args, (std::vector<uint32_t>{Word(session.table()), 5, 6}));
    EXPECT_EQ(answer, 0x1800'0006u);
    EXPECT_EQ(nestedAnswers, std::vector<int32_t>{1});
    EXPECT_EQ(BodyUpdateCalls(), updates);

    const int32_t processCalls = session.BodyProcessCalls();
    mark = host.Log().Size();
    EXPECT_EQ(host.Process(1).result, 1);
    EXPECT_EQ(CountOffset(CallsSince(host.Log(), mark), FrameServiceOffset), 0u);
    EXPECT_EQ(session.BodyProcessCalls(), processCalls);

    ExpectUpdateGetsThrough(3);
}

TEST_P(UpdateHold, UpdatesDuringTheBodiesOwnServiceCallsAreHeldBack) {
    session.table()->ValuesA[tarvex::ValueProcessServices] = tarvex::Service180;
    standin::Host& host = session.host();
    host.Process(0);                             // every worker's body asks
    host.Process(host.Format().FrameCount - 1);  // the main body asks on the host's thread
    const std::vector<standin::ServiceCall> calls = host.Log().ByOffset(Service180Offset);
    ASSERT_EQ(calls.size(), static_cast<size_t>(GetParam() + 1));
    for (const standin::ServiceCall& c : calls) {
        EXPECT_EQ(c.args[0], Word(session.table()));
        EXPECT_EQ(c.threadId, host.ThreadId());
    }
    EXPECT_EQ(nestedAnswers, std::vector<int32_t>(calls.size(), 1));
    EXPECT_EQ(BodyUpdateCalls(), 0);

    ExpectUpdateGetsThrough(4);
}

// Once the service at 180 has returned, updates reach the body again: its
// forwarder clears the hold rather than putting back what it found. So an
// update after a call of the forwarder outside any processing call gets
// through, and so does one later in the same processing call, after the
// body's own call at 180 (here from the host's service at 200, which the body
// calls next).
TEST_P(UpdateHold, UpdatesAfterTheServiceReachTheBodyAgain) {
    standin::Host& host = session.host();
    HostServiceTable* proxy = session.ServicesSeenByDirectFrame();
    ASSERT_NE(proxy, nullptr);
    CallEntry(proxy->entries[Service180Offset / 4], {0x0BADu, 5, 6});
    EXPECT_EQ(nestedAnswers, std::vector<int32_t>{1});
    ExpectUpdateGetsThrough(3);

    bool after180 = false;
    std::vector<int32_t> laterAnswers;
    host.Services().SetHandler(Service180Offset, [&](const auto&) {
        after180 = true;
        FilterTable* table = session.table();
        nestedAnswers.push_back(table->UpdateCallback(table, 77));
        return 0u;
    });
    host.Services().SetHandler(FrameServiceOffset, [&](const std::vector<uint32_t>& args) {
        if (after180) {
            FilterTable* table = session.table();
            laterAnswers.push_back(table->UpdateCallback(table, 88));
        }
        return host.Services().DefaultAnswer(FrameServiceOffset, args);
    });
    session.table()->ValuesA[tarvex::ValueProcessServices] =
        tarvex::Service180 | tarvex::Service200;
    const int32_t updates = session.Main()->updateCalls;
    host.Process(host.Format().FrameCount - 1);  // the main body, on the host's thread
    EXPECT_EQ(nestedAnswers, (std::vector<int32_t>{1, 1})) << "held while 180 runs";
    EXPECT_EQ(laterAnswers, std::vector<int32_t>{tarvex::UpdateResultBase + 88});
    EXPECT_EQ(session.Main()->updateCalls, updates + 1);
}

INSTANTIATE_TEST_SUITE_P(Workers, UpdateHold, AllWorkerCounts(), WorkersName);

}  // namespace
}  // namespace processing
