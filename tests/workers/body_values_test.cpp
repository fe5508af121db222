// What each worker's body finds in its table: the host's values, counts and
// data block (this only when the table's flag asks for it), taken before
// every callback, as the body alone finds them in the host's table.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "tests/fixture/clip.h"
#include "tests/fixture/session.h"
#include "tests/fixture/worker_counts.h"

namespace fixture {
namespace {

using namespace tarvex;

using BlockHead = std::array<uint8_t, ProbeDataBytes>;

BlockHead Pattern(uint8_t seed) {
    BlockHead b;
    for (int i = 0; i < ProbeDataBytes; ++i) {
        b[i] = static_cast<uint8_t>(seed + 17 * i);
    }
    return b;
}

void WriteHead(void* block, const BlockHead& head) {
    std::memcpy(block, head.data(), head.size());
}

BlockHead HeadOf(const void* block) {
    BlockHead b;
    std::memcpy(b.data(), block, b.size());
    return b;
}

BlockHead HeadOf(const ProbeProcess& r) {
    return HeadOf(r.dataBlock);
}

class BodyValues : public testing::TestWithParam<int> {
  protected:
    int N() const { return GetParam(); }
    FilterTable& Host() { return *s.host().Table(); }
    // A call for the next group of N frames, which every worker's body
    // computes a frame of; and an update that has them all done (the
    // workers go on computing ahead after the call) before the probes are
    // read.
    void ProcessAndSettle() {
        s.host().Process(step_++ * N());
        s.host().Update(0);
    }

    // Two steps of the build, and more.
    Session s{GetParam(), fixture::ClipSetup{fixture::SmallClip(2 * GetParam() + 2)}};

  private:
    int step_ = 0;
};

TEST_P(BodyValues, AreRefreshedBeforeEveryProcessingAndUpdateCall) {
    s.Init();
    for (const auto& [tint, seed] : {std::pair{7, 0x30}, std::pair{9, 0x60}}) {
        SCOPED_TRACE("tint " + std::to_string(tint));
        Host().ValuesA[ValueTint] = tint;
        Host().ValuesB[1] = tint * 2;
        WriteHead(Host().DataBlock, Pattern(seed));
        ProcessAndSettle();
        EXPECT_EQ(HeadOf(LastProcess(*s.Main())), Pattern(seed));
        for (int k = 2; k <= N(); ++k) {
            const ProbeProcess& r = LastProcess(*s.Copy(k));
            EXPECT_EQ(r.valuesA[ValueTint], tint) << "copy " << k;
            EXPECT_EQ(r.valuesB[1], tint * 2) << "copy " << k;
            EXPECT_EQ(HeadOf(r), Pattern(seed)) << "copy " << k;
        }
    }
    // An update sees the host's values and block as they are then.
    Host().ValuesA[ValueUpdateResult] = 0x77;
    WriteHead(Host().DataBlock, Pattern(0x90));
    s.host().Update(1);
    for (int k = 2; k <= N(); ++k) {
        const BodyProbe* copy = s.Copy(k);
        EXPECT_EQ(copy->lastUpdate.result, 0x77) << "copy " << k;
        EXPECT_EQ(HeadOf(copy->staticTable->DataBlock), Pattern(0x90)) << "copy " << k;
    }
}

TEST_P(BodyValues, BlockIsNotCopiedWithoutItsFlag) {
    s.Init();
    WriteHead(Host().DataBlock, Pattern(0x30));
    ProcessAndSettle();
    Host().Flags &= ~FlagDataBlock;
    WriteHead(Host().DataBlock, Pattern(0x60));
    ProcessAndSettle();
    // Worker 0 works in the host's own block; the copies keep theirs.
    EXPECT_EQ(HeadOf(LastProcess(*s.Main())), Pattern(0x60));
    for (int k = 2; k <= N(); ++k) {
        EXPECT_EQ(HeadOf(LastProcess(*s.Copy(k))), Pattern(0x30)) << "copy " << k;
    }
}

// A host whose arrays hold no values: every copy sees the counts of 0, as the
// body alone does, and reads nothing; its table still names the stores.
TEST_P(BodyValues, CountOfZeroCopiesNothingButStillNamesTheStore) {
    s.Init();
    Host().ValuesA[ValueTint] = 5;
    ProcessAndSettle();
    Host().ValueCountA = 0;
    Host().ValueCountB = 0;
    Host().ValuesA[ValueTint] = 6;
    Host().ValuesA[ValueUpdateResult] = 0x55;
    ProcessAndSettle();
    s.host().Update(1);
    EXPECT_EQ(LastProcess(*s.Main()).valueCountA, 0);
    for (int k = 2; k <= N(); ++k) {
        SCOPED_TRACE("copy " + std::to_string(k));
        const BodyProbe* copy = s.Copy(k);
        EXPECT_EQ(LastProcess(*copy).valueCountA, 0);
        EXPECT_EQ(LastProcess(*copy).valuesA[ValueTint], 0) << "a value past the host's count";
        EXPECT_EQ(copy->lastUpdate.result, UpdateResultBase + 1);
        EXPECT_NE(copy->lastUpdate.valuesA, nullptr);
        EXPECT_NE(copy->lastUpdate.valuesA, Host().ValuesA);
    }
}

TEST_P(BodyValues, HundredValuesFitTheStores) {
    std::array<int32_t, 100> a{};
    std::array<int32_t, 100> b{};
    std::copy_n(Host().ValuesA, ValueCountA, a.begin());
    std::copy_n(Host().ValuesB, ValueCountB, b.begin());
    a[ValueTint] = 4;
    a[ValueUpdateResult] = 0x66;
    b[ValueCountB - 1] = 12;
    Host().ValuesA = a.data();
    Host().ValuesB = b.data();
    Host().ValueCountA = 100;
    Host().ValueCountB = 100;
    s.Init();
    ProcessAndSettle();
    s.host().Update(1);
    for (int k = 2; k <= N(); ++k) {
        const BodyProbe* copy = s.Copy(k);
        EXPECT_EQ(LastProcess(*copy).valuesA[ValueTint], 4) << "copy " << k;
        EXPECT_EQ(LastProcess(*copy).valuesB[ValueCountB - 1], 12) << "copy " << k;
        EXPECT_EQ(copy->lastUpdate.result, 0x66) << "copy " << k;
    }
    s.Exit();  // while the arrays still exist
}

INSTANTIATE_TEST_SUITE_P(Deliverables, BodyValues, fixture::AllWorkerCounts(),
                         fixture::WorkersName);

}  // namespace
}  // namespace fixture
