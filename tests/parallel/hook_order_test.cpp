// Inside the processing hook, where the host's log alone cannot show it: the
// frame-cache request is the first host call of every processing call, hits
// included, and counts of zero and below never reach the host even before any
// request was made.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "base/plugin_state.h"
#include "base/service_table.h"
#include "parallel/lookahead_cache.h"
#include "parallel/process_hook.h"
#include "parallel/step_inputs.h"
#include "proxy/proxy_state.h"
#include "proxy/proxy_table.h"
#include "standin/service_table.h"
#include "tests/fixture/global_guard.h"

namespace {

constexpr int32_t BodyResult = 0x5EED;
constexpr int32_t CachedResult = 0x5EEE;

// What the stand-in body found when it ran.
struct BodyView {
    int calls = 0;
    size_t hostCallsBefore = 0;
    HostServiceTable* services = nullptr;
    bool updatesHeld = false;
};

standin::ServiceTable* HostServices = nullptr;
BodyView Seen;

int32_t BRENNIK_CDECL StandInBody(FilterTable* table, FrameProcInfo*) {
    ++Seen.calls;
    Seen.hostCallsBefore = HostServices->Log().Size();
    Seen.services = table->HostServices;
    Seen.updatesHeld = UpdateSuppressed;
    return BodyResult;
}

uint32_t Word(const void* p) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p));
}

class HookOrder : public testing::Test {
  protected:
    // Everything the hook and the proxy's entries write, as it was before.
    fixture::RestoreGlobals globals{SavedProcessCallback, SavedHostServices, ProcessingFilterTable,
                                    CacheRequestHigh,     UpdateSuppressed,  CachedFrames,
                                    CachedResults,        FrameWidths,       FrameHeights};
    void SetUp() override {
        HostServices = &services;
        clip.Width = clip.MaxWidth = 16;
        clip.Height = clip.MaxHeight = 8;
        clip.LineBytes = 64;
        clip.FrameCount = 10;
        services.Frames().SetFormat(clip);
        services.SetFilterTable(&table);
        table.HostServices = services.Table();
        table.ProcessCallback = &ProcessHook;
        SavedProcessCallback = &StandInBody;
        info.Image = image.data();
        info.WorkImage = work.data();
        info.MaxWidth = clip.MaxWidth;
        info.MaxHeight = clip.MaxHeight;
        info.LineBytes = clip.LineBytes;
        info.FrameCount = clip.FrameCount;
        info.HostHandle = clip.HostHandle;
        PrepareBuffers(clip.MaxHeight, clip.LineBytes);
        Seen = BodyView{};
    }
    void TearDown() override {
        ClearCachedFrames();
        SavedProcessCallback = nullptr;
        HostServices = nullptr;
    }

    standin::ClipFormat clip;
    standin::ServiceTable services;
    FilterTable table{};
    FrameProcInfo info{};
    std::vector<uint8_t> image = std::vector<uint8_t>(16 * 64);
    std::vector<uint8_t> work = std::vector<uint8_t>(16 * 64);
};

TEST_F(HookOrder, FrameCacheRequestIsTheFirstHostCallOfEveryCall) {
    const struct {
        const char* name;
        int32_t frame;
        bool cached;
        std::vector<int> hostCalls;
        int32_t result;
    } cases[] = {
        {"cache hit", 4, true, {CacheRequestOffset}, CachedResult},
        {"direct path", 9, false, {CacheRequestOffset, FrameServiceOffset}, BodyResult},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // As if no request had been made yet, so that this one reaches the host.
        CacheRequestHigh = 0;
        ClearCachedFrames();
        info.Frame = c.frame;
        if (c.cached) {
            CachedFrames[0] = c.frame;
            CachedResults[0] = CachedResult;
            FrameWidths[1] = clip.Width;
            FrameHeights[1] = clip.Height;
            ASSERT_TRUE(KeepStepInputs(table, GeometryOnEntry(info)));
        }
        services.Log().Clear();
        const int bodyCalls = Seen.calls;

        EXPECT_EQ(ProcessHook(&table, &info), c.result);

        const std::vector<standin::ServiceCall> calls = services.Log().Snapshot();
        std::vector<int> offsets;
        for (const standin::ServiceCall& call : calls) {
            offsets.push_back(call.offset);
        }
        EXPECT_EQ(offsets, c.hostCalls);
        ASSERT_FALSE(calls.empty());
        const std::vector<uint32_t> request = {Word(&table), static_cast<uint32_t>(clip.MaxWidth),
                                               static_cast<uint32_t>(clip.MaxHeight),
                                               static_cast<uint32_t>(WorkerCount + 4), 0};
        EXPECT_EQ(calls[0].args, request);
        EXPECT_EQ(table.HostServices, services.Table());
        EXPECT_FALSE(UpdateSuppressed);
        if (c.cached) {
            EXPECT_EQ(Seen.calls, bodyCalls);
        } else {
            ASSERT_EQ(Seen.calls, bodyCalls + 1);
            EXPECT_EQ(Seen.hostCallsBefore, c.hostCalls.size());
            EXPECT_EQ(Seen.services, ProxyServiceTableAddress());
            EXPECT_TRUE(Seen.updatesHeld);
        }
    }
}

TEST_F(HookOrder, CountsOfZeroAndBelowNeverReachTheHost) {
    CacheRequestHigh = 0;
    SavedHostServices = services.Table();
    ProcessingFilterTable = &table;
    services.Log().Clear();
    for (int32_t count : {0, -1, INT_MIN}) {
        SCOPED_TRACE(count);
        EXPECT_EQ(ProxyServiceTable.at176(0, 1, 2, static_cast<uint32_t>(count), 3), 1u);
        EXPECT_EQ(services.Log().Size(), 0u);
    }
    ProxyServiceTable.at176(0, 1, 2, 1, 3);
    EXPECT_EQ(services.Log().Count(CacheRequestOffset), 1u);
}

}  // namespace
