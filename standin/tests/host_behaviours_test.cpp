// The host behaviours a test can switch on, each shown against the fixture
// body: a frame-cache request refused or cut down, a size written for a frame
// the host cannot give, a copy of the filter's table for some callbacks, and
// a processing call made from inside a service.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "standin/host.h"
#include "standin/tests/fixture_body.h"

namespace {

using standin::FrameSource;

std::string FixturePath() {
    return standin::BuildPath("standin-fixtures/standin_fixture.dll");
}

standin::ClipFormat SmallClip() {
    standin::ClipFormat clip;
    clip.Width = clip.MaxWidth = 16;
    clip.Height = clip.MaxHeight = 8;
    clip.LineBytes = 16 * 4 + 20;
    clip.FrameCount = 6;
    return clip;
}

// Output row `row` holds frame `source`'s row, processed.
bool RowFrom(const standin::ProcessResult& r, int32_t row, int32_t source) {
    const int32_t bytes = r.width * 4;
    for (int32_t b = 0; b < bytes; ++b) {
        if (r.pixels[row * bytes + b] !=
            fixture::Processed(FrameSource::SourceByte(source, row, b))) {
            return false;
        }
    }
    return true;
}

// The whole output is frame `source`, processed, at the clip's size.
void ExpectFrame(const standin::ProcessResult& r, int32_t source, const standin::ClipFormat& clip) {
    ASSERT_TRUE(r.called);
    EXPECT_EQ(r.result, fixture::ProcessResultBase + source);
    ASSERT_EQ(r.width, clip.Width);
    ASSERT_EQ(r.height, clip.Height);
    for (int32_t row = 0; row < clip.Height; ++row) {
        EXPECT_TRUE(RowFrom(r, row, source)) << "row " << row;
    }
}

// A body that asks for three frames and reads them once it has all three
// reads what the host's cache still holds: everything when the host grants
// the request, only the last frame when it refuses (the cache keeps one), the
// last two when it cuts the request to two.
TEST(HostBehaviour, ARefusedOrCutCacheRequestOverwritesTheFramesFetchedFirst) {
    struct Case {
        const char* name;
        int32_t grantLimit;
        uint32_t answer;
        int32_t capacity;
        std::set<int32_t> intact;  // of the frames fetched, 0 to 2 after the call's own
    };
    const Case cases[] = {
        {"granted", standin::ServiceTable::GrantEveryRequest, 1, 3, {0, 1, 2}},
        {"refused", 0, 0, 1, {2}},
        {"cut to two", 2, 1, 2, {1, 2}},
        {"cut to more than asked", 5, 1, 3, {0, 1, 2}},
    };
    const standin::ClipFormat clip = SmallClip();
    constexpr int32_t Frame = 1;
    constexpr int32_t Ahead = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        standin::Host host(FixturePath(), clip);
        ASSERT_TRUE(host.Loaded()) << host.LoadError();
        host.Table()->ValuesA[1] = Ahead;
        host.Services().SetCacheGrantLimit(c.grantLimit);
        const standin::ProcessResult r = host.Process(Frame);
        ASSERT_TRUE(r.called);
        const std::vector<standin::ServiceCall> requests = host.Log().ByOffset(176);
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].args[3], static_cast<uint32_t>(Ahead));
        EXPECT_EQ(requests[0].result, c.answer);
        EXPECT_EQ(host.Frames().CacheCapacity(), c.capacity);
        ASSERT_EQ(r.height, clip.Height);
        for (int32_t row = 0; row < clip.Height; ++row) {
            const int32_t k = row % Ahead;
            EXPECT_EQ(RowFrom(r, row, Frame + k), c.intact.count(k) == 1)
                << "row " << row << " of frame " << Frame + k;
        }
    }
}

// For a frame it answers null for, the frame service writes the size the
// frame would have, nothing, or a size of no image, and a body that takes
// the size it was given makes its output that size.
TEST(HostBehaviour, AMissingFramesSizeIsWhatTheHostChoseToWrite) {
    using Kind = standin::MissingFrameSize::Kind;
    struct Case {
        const char* name;
        standin::MissingFrameSize size;
        int32_t width, height;  // of the output
    };
    const Case cases[] = {
        {"as any frame: its override's", {Kind::AsAnyFrame, 0, 0}, 12, 6},
        {"untouched: the call's own", {Kind::Untouched, 0, 0}, 16, 8},
        {"a size of no image", {Kind::Given, 5, 3}, 5, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        standin::HostOptions options;
        options.source = standin::SourceMode::Poison;  // the call's size is the clip's
        standin::Host host(FixturePath(), SmallClip(), options);
        ASSERT_TRUE(host.Loaded());
        host.Table()->ValuesA[1] = 1;
        host.Frames().SetOverride(0, standin::FrameOverride{true, 12, 6});
        host.Frames().SetMissingFrameSize(c.size);
        const standin::ProcessResult r = host.Process(0);
        ASSERT_EQ(host.Log().ByOffset(200).size(), 1u);
        EXPECT_EQ(host.Log().ByOffset(200)[0].result, 0u);
        EXPECT_EQ(r.width, c.width);
        EXPECT_EQ(r.height, c.height);
        EXPECT_EQ(r.pixels, std::vector<uint8_t>(r.pixels.size(), fixture::MissingByte));
    }
}

// Each callback gets the table the option names for it; the copy is another
// record with the same callbacks, the host's services and the module's own
// value arrays, so a value set through either table reaches the body.
TEST(HostBehaviour, CallbacksGetTheModulesTableOrTheHostsCopyAsChosen) {
    using standin::HostCall;
    const unsigned choices[] = {
        0,
        standin::CallInit,
        standin::CallProcess,
        standin::CallInit | standin::CallExit,
        standin::CallInit | standin::CallExit | standin::CallProcess,
    };
    const standin::ClipFormat clip = SmallClip();
    for (unsigned copyCalls : choices) {
        SCOPED_TRACE(copyCalls);
        standin::HostOptions options;
        options.copyTableCalls = copyCalls;
        standin::Host host(FixturePath(), clip, options);
        ASSERT_TRUE(host.Loaded());
        auto seen = reinterpret_cast<fixture::TableSeenFn>(
            reinterpret_cast<void*>(GetProcAddress(host.ModuleHandle(), "FixtureTableSeen")));
        ASSERT_NE(seen, nullptr);
        FilterTable* const module = host.Table();
        FilterTable* const copy = host.CopyTable();
        ASSERT_NE(copy, module);
        EXPECT_EQ(copy->ValuesA, module->ValuesA);
        EXPECT_EQ(copy->ValuesB, module->ValuesB);
        EXPECT_EQ(copy->DataBlock, module->DataBlock);
        EXPECT_EQ(copy->ProcessCallback, module->ProcessCallback);
        EXPECT_EQ(copy->HostServices, host.ServiceTablePointer());
        const uint32_t copyAddress = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(copy));
        EXPECT_EQ(host.Services().FormulaAnswer(24, {copyAddress}),
                  host.Services().FormulaAnswer(24, {0}));

        const auto expected = [&](HostCall call) {
            return (copyCalls & call) != 0 ? copy : module;
        };
        EXPECT_EQ(host.Init(), fixture::InitResult);
        EXPECT_EQ(seen(fixture::SeenInit), expected(standin::CallInit));
        (copyCalls & standin::CallProcess ? module : copy)->ValuesA[1] =
            1;  // through the other one
        const standin::ProcessResult r = host.Process(2);
        EXPECT_EQ(seen(fixture::SeenProcess), expected(standin::CallProcess));
        EXPECT_EQ(host.Log().Count(200), 1u) << "the body did not see the value set";
        ExpectFrame(r, 2, clip);
        EXPECT_EQ(host.Exit(), fixture::ExitResult);
        EXPECT_EQ(seen(fixture::SeenExit), expected(standin::CallExit));
    }
}

// A processing call made by the host from inside the body's service call:
// on the host's thread only, once, in buffers of its own, so both calls give
// their own frames.
TEST(HostBehaviour, ANestedProcessingCallRunsOnceOnTheHostsThreadInsideTheService) {
    const standin::ClipFormat clip = SmallClip();
    for (standin::SourceMode mode :
         {standin::SourceMode::CopySource, standin::SourceMode::Poison}) {
        SCOPED_TRACE(static_cast<int>(mode));
        standin::HostOptions options;
        options.source = mode;
        standin::Host host(FixturePath(), clip, options);
        ASSERT_TRUE(host.Loaded());
        // CopySource: each call's Image holds its own source; Poison: the
        // body fetches it (one frame ahead).
        host.Table()->ValuesA[1] = mode == standin::SourceMode::Poison ? 1 : 0;
        host.NestProcessingCall(fixture::ServiceOffset, 3);
        std::thread([&host] {
            reinterpret_cast<uint32_t(__cdecl*)(uint32_t)>(
                host.ServiceTablePointer()->entries[fixture::ServiceOffset / 4])(99);
        }).join();
        EXPECT_TRUE(host.NestedResults().empty()) << "a call from another thread set it off";

        ExpectFrame(host.Process(2), 2, clip);
        ASSERT_EQ(host.NestedResults().size(), 1u);
        ExpectFrame(host.NestedResults()[0], 3, clip);
        EXPECT_FALSE(host.NestedResults()[0].foreignImage);
        ExpectFrame(host.Process(4), 4, clip);
        EXPECT_EQ(host.NestedResults().size(), 1u) << "once only";

        const std::vector<standin::ServiceCall> calls = host.Log().ByOffset(fixture::ServiceOffset);
        ASSERT_EQ(calls.size(), 4u);
        for (size_t i = 0; i < calls.size(); ++i) {
            EXPECT_EQ(calls[i].args, std::vector<uint32_t>{i == 0 ? 99u : 2u + i - 1}) << i;
        }
        EXPECT_EQ(calls[2].threadId, host.ThreadId());
    }
}

}  // namespace
