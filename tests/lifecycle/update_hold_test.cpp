// The host may call the filter's update from inside any of its services. While
// a processing call runs, such an update is answered 1 at once and held: on
// the direct path the main body is in the middle of a frame, while the window
// runs the workers' bodies are busy. It reaches every body, once, as soon as
// the hold ends (after the host's service returns on the direct path with no
// worker busy, once the workers are done as the call ends), and the frames
// computed ahead are dropped.
#include <gtest/gtest.h>

#include "base/service_table.h"
#include "tests/fixture/call_stub.h"
#include "tests/fixture/clip.h"
#include "tests/fixture/session.h"
#include "tests/fixture/worker_counts.h"

namespace fixture {
namespace {

constexpr int32_t NestedArgument = 77;

class UpdateHold : public testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(session.loaded());
        EXPECT_TRUE(session.Init().has_value());
    }

    // From now on, while `active` holds, the host calls the filter's update
    // from inside its service at `offset`, then answers as it would have.
    void UpdateFromInside(int offset) {
        session.host().Services().SetHandler(offset, [this, offset](const auto& args) {
            if (active) {
                FilterTable* table = session.table();
                nestedAnswers.push_back(table->UpdateCallback(table, NestedArgument));
                updatesSeenInside.push_back(BodyUpdateCalls());
            }
            return session.host().Services().DefaultAnswer(offset, args);
        });
    }

    // From now on, while `active` holds, the host's service at `offset`
    // notes how many updates the bodies have had when it is called.
    void CountUpdatesIn(int offset) {
        session.host().Services().SetHandler(offset, [this, offset](const auto& args) {
            if (active) {
                updatesSeenLater.push_back(BodyUpdateCalls());
            }
            return session.host().Services().DefaultAnswer(offset, args);
        });
    }

    // The last frame runs on the host's thread: the main body calls the
    // services of `services` in the order of their offsets, the host sends an
    // update from inside the one at `inside`, and the body's call at `next`
    // finds every body updated: the update arrived as soon as the service it
    // came from returned, as it would for the body alone.
    void ExpectUpdateBeforeTheNextServiceCall(uint32_t services, int inside, int next) {
        session.table()->ValuesA[tarvex::ValueProcessServices] = static_cast<int32_t>(services);
        UpdateFromInside(inside);
        CountUpdatesIn(next);
        const int32_t before = BodyUpdateCalls();
        const int32_t last = session.host().Format().FrameCount - 1;
        EXPECT_EQ(session.host().Process(last).result, 1);
        ASSERT_EQ(nestedAnswers, std::vector<int32_t>{1}) << "held while the host's service runs";
        EXPECT_EQ(updatesSeenInside, std::vector<int32_t>{before});
        // Brennik may have called the frame service for the frame's source
        // first; the body's own call is the last.
        ASSERT_FALSE(updatesSeenLater.empty());
        EXPECT_EQ(updatesSeenLater.back(), before + GetParam())
            << "every body updated before the main body's next service call";
        ExpectEveryBodyUpdatedOnce(before);
    }

    // Update calls made so far by every body: the main body and each copy.
    int32_t BodyUpdateCalls() const {
        int32_t calls = session.Main()->updateCalls;
        for (int k = 2; k <= GetParam(); ++k) {
            calls += session.Copy(k)->updateCalls;
        }
        return calls;
    }

    // Every body has had exactly one update, with the nested call's argument.
    void ExpectEveryBodyUpdatedOnce(int32_t before) {
        EXPECT_EQ(BodyUpdateCalls(), before + GetParam());
        EXPECT_EQ(session.Main()->lastUpdate.argument, NestedArgument);
        for (int k = 2; k <= GetParam(); ++k) {
            EXPECT_EQ(session.Copy(k)->lastUpdate.argument, NestedArgument) << "copy " << k;
        }
    }

    // The frame after `frame` is computed afresh: nothing computed ahead was kept.
    void ExpectNothingKeptAhead(int32_t frame) {
        active = false;
        const int32_t processCalls = session.BodyProcessCalls();
        EXPECT_EQ(session.host().Process(frame + 1).result, 1);
        EXPECT_GT(session.BodyProcessCalls(), processCalls);
    }

    Session session{GetParam(), ClipSetup{SmallClip()}};
    bool active = true;
    std::vector<int32_t> nestedAnswers;
    std::vector<int32_t> updatesSeenInside;
    std::vector<int32_t> updatesSeenLater;
};

TEST_P(UpdateHold, UpdateInsideTheMessageServiceOnTheDirectPathArrivesBeforeTheNextServiceCall) {
    ExpectUpdateBeforeTheNextServiceCall(tarvex::Service20 | tarvex::Service92, Service20Offset,
                                         Service92Offset);
}

TEST_P(UpdateHold, UpdateInsideService180OnTheDirectPathArrivesBeforeTheNextServiceCall) {
    ExpectUpdateBeforeTheNextServiceCall(tarvex::Service180 | tarvex::Service200, Service180Offset,
                                         FrameServiceOffset);
}

// In the window every worker's body calls 180, carried to the host's thread,
// and the host sends the same update from inside each: it is held until the
// workers are done with their frames, as the call ends, then delivered once.
TEST_P(UpdateHold, UpdateInsideServiceWhileTheWorkersRunArrivesOnceTheyAreDone) {
    session.table()->ValuesA[tarvex::ValueProcessServices] = tarvex::Service180;
    UpdateFromInside(Service180Offset);
    const int32_t before = BodyUpdateCalls();
    EXPECT_EQ(session.host().Process(0).result, 1);
    ASSERT_GE(nestedAnswers.size(), static_cast<size_t>(GetParam())) << "a 180 of every worker";
    EXPECT_EQ(nestedAnswers, std::vector<int32_t>(nestedAnswers.size(), 1));
    EXPECT_EQ(updatesSeenInside, std::vector<int32_t>(nestedAnswers.size(), before))
        << "no body is handed an update while the workers run";
    ExpectEveryBodyUpdatedOnce(before);
    ExpectNothingKeptAhead(0);
}

// The window's own fetches through the frame service: the host may send an
// update from inside any of them; it too waits for the workers.
TEST_P(UpdateHold, UpdateInsideTheFrameServiceArrivesOnceTheWorkersAreDone) {
    UpdateFromInside(FrameServiceOffset);
    const int32_t before = BodyUpdateCalls();
    EXPECT_EQ(session.host().Process(0).result, 1);
    ASSERT_FALSE(nestedAnswers.empty());
    EXPECT_EQ(nestedAnswers, std::vector<int32_t>(nestedAnswers.size(), 1));
    EXPECT_EQ(updatesSeenInside, std::vector<int32_t>(nestedAnswers.size(), before));
    ExpectEveryBodyUpdatedOnce(before);
    ExpectNothingKeptAhead(0);
}

// Each processing call delivers what it held, however many calls the
// plug-in's life has seen: two calls with an update each give every body two.
TEST_P(UpdateHold, EveryProcessingCallDeliversWhatItHeld) {
    session.table()->ValuesA[tarvex::ValueProcessServices] = tarvex::Service180;
    UpdateFromInside(Service180Offset);
    const int32_t before = BodyUpdateCalls();
    EXPECT_EQ(session.host().Process(0).result, 1);
    EXPECT_EQ(BodyUpdateCalls(), before + GetParam());
    EXPECT_EQ(session.host().Process(session.host().Format().FrameCount - 1).result, 1);
    EXPECT_EQ(BodyUpdateCalls(), before + 2 * GetParam()) << "the second call's update delivered";
}

// A body's update may call a service from inside which the host sends the
// same update again while the first delivery runs: that is a new update, and
// every body gets it as well.
TEST_P(UpdateHold, TheSameUpdateSentAgainDuringItsDeliveryReachesEveryBodyAgain) {
    session.table()->ValuesA[tarvex::ValueProcessServices] = tarvex::Service180;
    session.table()->ValuesA[tarvex::ValueUpdateServices] = tarvex::Service20;
    UpdateFromInside(Service180Offset);
    bool sentAgain = false;
    session.host().Services().SetHandler(Service20Offset, [&](const auto& args) {
        if (!sentAgain) {
            sentAgain = true;
            FilterTable* table = session.table();
            nestedAnswers.push_back(table->UpdateCallback(table, NestedArgument));
        }
        return session.host().Services().DefaultAnswer(Service20Offset, args);
    });
    const int32_t before = BodyUpdateCalls();
    EXPECT_EQ(session.host().Process(0).result, 1);
    ASSERT_TRUE(sentAgain) << "a body's update called 20";
    EXPECT_EQ(BodyUpdateCalls(), before + 2 * GetParam());
    EXPECT_EQ(session.Main()->lastUpdate.argument, NestedArgument);
}

// Outside a processing call nothing is held: an update goes straight through.
TEST_P(UpdateHold, UpdateOutsideAProcessingCallReachesTheBodiesAtOnce) {
    const int32_t before = BodyUpdateCalls();
    EXPECT_EQ(session.host().Update(3), tarvex::UpdateResultBase + 3);
    EXPECT_EQ(BodyUpdateCalls(), before + GetParam());
}

INSTANTIATE_TEST_SUITE_P(Workers, UpdateHold, AllWorkerCounts(), WorkersName);

}  // namespace
}  // namespace fixture
