// The service table the main body sees while the host's processing call runs:
// every entry reaches the host's entry at the same offset with the caller's
// words and hands back the host's answer, on the host's thread.
#include <gtest/gtest.h>

#include "base/service_table.h"
#include "standin/service_signatures.h"
#include "tests/fixture/call_stub.h"
#include "tests/fixture/case_catalog.h"
#include "tests/fixture/case_player.h"
#include "tests/fixture/clip.h"
#include "tests/fixture/same_as_body.h"
#include "tests/fixture/service_log_views.h"
#include "tests/fixture/worker_counts.h"

namespace fixture {
namespace {

uint32_t AnswerOf(int offset) {
    return 0x6000'0000u | static_cast<uint32_t>(offset) << 12 | 0x5A5u;
}

// Distinct in every position, for every entry and every round, and positive,
// so that the count of a frame-cache request grows from round to round.
std::vector<uint32_t> WordsFor(int offset, int count, int round) {
    std::vector<uint32_t> words;
    for (int j = 0; j < count; ++j) {
        words.push_back(0x0100'0000u * static_cast<uint32_t>(j + 1) +
                        0x0010'0000u * static_cast<uint32_t>(round) +
                        static_cast<uint32_t>(offset) * 16 + static_cast<uint32_t>(j));
    }
    return words;
}

// The clip of the tests, whose script is what a test plays at its end: every
// frame but the last, which the set-up ran.
Case ClipOfTheTests() {
    Case c;
    c.name = "ProxyClip";
    c.format = SmallClip();
    AppendFrames(c, Frames(0, c.format.FrameCount - 2));
    return c;
}

class ProxyTable : public testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(player.Ready());
        proxy = session.ServicesSeenByDirectFrame();
        ASSERT_NE(proxy, nullptr);
    }
    const Case clip = ClipOfTheTests();
    CasePlayer player{RigPlugin(GetParam()), clip, GetParam()};
    Session& session = player.session();
    HostServiceTable* proxy = nullptr;
};

TEST_P(ProxyTable, IsBrenniksOwnTableOnlyWhileTheCallRuns) {
    EXPECT_NE(proxy, session.host().ServiceTablePointer());
    EXPECT_TRUE(session.InPlugin(proxy));
    EXPECT_EQ(session.table()->HostServices, session.host().ServiceTablePointer());
    for (int w = ServiceEntryCount; w < ServiceTableWords; ++w) {
        EXPECT_EQ(proxy->entries[w], nullptr) << "reserved word " << w;
    }
}

// Every entry reads the host's table afresh at every call: after processing
// calls under another host's table, the entries reach that one; after the
// next under the host's own, they reach the host's own again. The workers'
// direct entries (128 and 144, which every worker's body calls) too: the
// frames the workers compute ahead, until an update has them all done.
TEST_P(ProxyTable, EveryEntryPassesItsWordsAndTheHostsAnswer) {
    standin::Host& host = session.host();
    standin::ServiceTable other;
    other.SetFilterTable(session.table());
    other.Frames().SetFormat(clip.format);
    const int32_t lastFrame = clip.format.FrameCount - 1;
    session.table()->ValuesA[tarvex::ValueProcessServices] =
        tarvex::Service128 | tarvex::Service144;
    const struct {
        const char* name;
        standin::ServiceTable& services;
    } rounds[] = {{"another host's table", other}, {"the host's own table", host.Services()}};
    for (int round = 0; round < 2; ++round) {
        standin::ServiceTable& services = rounds[round].services;
        SCOPED_TRACE(rounds[round].name);
        standin::ServiceTable& elsewhere = rounds[1 - round].services;
        session.table()->HostServices = services.Table();
        size_t mark = services.Log().Size();
        const size_t markElsewhere = elsewhere.Log().Size();
        for (int32_t f = 0; f < GetParam(); ++f) {
            host.Process(f);  // forward: the workers compute these and the frames after them
        }
        host.Update(0);  // every worker is done with its frame before the update
        const std::vector<standin::ServiceCall> computed = CallsSince(services.Log(), mark);
        EXPECT_GE(CountOffset(computed, 128), static_cast<size_t>(GetParam()));
        EXPECT_EQ(CountOffset(computed, 128), CountOffset(computed, 144));
        EXPECT_EQ(CountOffset(CallsSince(elsewhere.Log(), markElsewhere), 128), 0u);
        host.Process(lastFrame);  // and the entries below answer through this table,
        host.Update(0);           // once no frame computed ahead calls anything more

        for (const standin::ServiceSignature& sig : standin::ServiceSignatures) {
            if (sig.offset != AnyWordsOffset) {
                services.SetHandler(
                    sig.offset, [offset = sig.offset](const auto&) { return AnswerOf(offset); });
            }
        }
        for (const standin::ServiceSignature& sig : standin::ServiceSignatures) {
            if (sig.offset == AnyWordsOffset) {
                continue;
            }
            SCOPED_TRACE(sig.offset);
            const std::vector<uint32_t> words = WordsFor(sig.offset, sig.argCount, round);
            mark = services.Log().Size();
            const uint32_t answer = CallEntry(EntryAt(proxy, sig.offset), words);
            const std::vector<standin::ServiceCall> calls = CallsSince(services.Log(), mark);
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].offset, sig.offset);
            EXPECT_EQ(calls[0].threadId, host.ThreadId());
            std::vector<uint32_t> expected = words;
            // These two go out with the FilterTable of the processing call.
            if (sig.offset == CacheRequestOffset || sig.offset == Service180Offset) {
                expected[0] = Word(session.table());
            }
            // A body's frame count, kept for every body at once (each round
            // asks for more than the last).
            if (sig.offset == CacheRequestOffset) {
                const uint32_t n = static_cast<uint32_t>(GetParam());
                expected[3] = n * words[3] + n + 4;
            }
            EXPECT_EQ(calls[0].args, expected);
            EXPECT_EQ(answer, AnswerOf(sig.offset));
        }
        services.ClearHandlers();
    }
    session.table()->ValuesA[tarvex::ValueProcessServices] = 0;

    // The host's table ends at a no-access page: a clip after the sweep shows
    // that nothing beyond its last entry was read on the way.
    const std::vector<Outcome> want = RunCase(BodyAlonePath(), clip, 0);
    ASSERT_EQ(want.size(), clip.script.size());
    for (size_t i = 0; i < clip.script.size(); ++i) {
        ExpectSameOutput(want[i], *player.Play(clip.script[i]), i);
    }
}

// The host's own entry is called the same way first: it shows what the stub
// and the recording entry report for a call that reaches the host directly.
// Whatever the caller may rely on comes back as it was: the stack pointer and
// ebx, esi, edi and ebp.
TEST_P(ProxyTable, EntryAt208HandsOnAnyWordsInPlaceAndReturnsToTheCaller) {
    standin::Host& host = session.host();
    const struct {
        const char* name;
        const void* entry;
    } targets[] = {{"host's own entry", EntryAt(host.ServiceTablePointer(), AnyWordsOffset)},
                   {"proxy entry", EntryAt(proxy, AnyWordsOffset)}};
    for (const auto& target : targets) {
        for (uint32_t count = 0; count <= 12; ++count) {
            SCOPED_TRACE(testing::Message() << target.name << ", " << count << " words");
            std::vector<uint32_t> words = {count};
            for (uint32_t j = 0; j < count; ++j) {
                words.push_back(0x2080'0000u + 0x100u * count + j);
            }
            const uint32_t answer = 0x2080'0000u ^ count;
            host.Services().SetHandler(AnyWordsOffset, [answer](const auto&) { return answer; });
            const size_t mark = host.Log().Size();
            StubFrame frame{};
            const uint32_t got = CallPushingWords(target.entry, words.data(),
                                                  static_cast<uint32_t>(words.size()), &frame);
            const std::vector<standin::ServiceCall> calls = CallsSince(host.Log(), mark);
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].offset, AnyWordsOffset);
            EXPECT_EQ(calls[0].threadId, host.ThreadId());
            EXPECT_EQ(calls[0].args, words);
            EXPECT_EQ(calls[0].argAddress, frame.argAddress);
            EXPECT_EQ(calls[0].returnAddress, frame.returnAddress);
            EXPECT_EQ(frame.stackAfter, frame.argAddress);
            for (int r = 0; r < SavedRegisterCount; ++r) {
                EXPECT_EQ(frame.registersAfter[r], RegisterSentinels[r]) << SavedRegisterNames[r];
            }
            EXPECT_EQ(got, answer);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Deliverables, ProxyTable, AllWorkerCounts(), WorkersName);

}  // namespace
}  // namespace fixture
