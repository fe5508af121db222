// Inside the processing hook, where the host's log alone cannot show it: with
// no worker's call waiting, the frame-cache request is the first host call of
// a processing call, and a body's count of zero or below asks for the
// workers' frames only.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "base/plugin_state.h"
#include "base/service_table.h"
#include "parallel/lookahead_cache.h"
#include "parallel/process_hook.h"
#include "proxy/frame_cache_request.h"
#include "proxy/proxy_state.h"
#include "proxy/proxy_table.h"
#include "proxy/update_hold.h"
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
    Seen.updatesHeld = HeldUpdates.Holding();
    return BodyResult;
}

uint32_t Word(const void* p) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p));
}

class HookOrder : public testing::Test {
  protected:
    // Everything the hook and the proxy's entries write, as it was before;
    // the cache, whose slots hold blocks, as the module starts with it.
    fixture::RestoreGlobals globals{Plugin.saved, Proxy, Lookahead};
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
        Plugin.saved.process = &StandInBody;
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
    void TearDown() override { HostServices = nullptr; }

    standin::ClipFormat clip;
    standin::ServiceTable services;
    FilterTable table{};
    FrameProcInfo info{};
    std::vector<uint8_t> image = std::vector<uint8_t>(16 * 64);
    std::vector<uint8_t> work = std::vector<uint8_t>(16 * 64);
};

// No worker runs here, so the call runs its frame alone, on this thread.
TEST_F(HookOrder, FrameCacheRequestIsTheFirstHostCallOfACall) {
    Proxy.hostFramesAsked = 0;
    Proxy.bodyFramesAsked = 0;
    info.Frame = 9;
    services.Log().Clear();
    EXPECT_EQ(ProcessHook(&table, &info), BodyResult);

    const std::vector<standin::ServiceCall> calls = services.Log().Snapshot();
    std::vector<int> offsets;
    for (const standin::ServiceCall& call : calls) {
        offsets.push_back(call.offset);
    }
    EXPECT_EQ(offsets, (std::vector<int>{CacheRequestOffset, FrameServiceOffset}));
    ASSERT_FALSE(calls.empty());
    const std::vector<uint32_t> request = {Word(&table), static_cast<uint32_t>(clip.MaxWidth),
                                           static_cast<uint32_t>(clip.MaxHeight),
                                           static_cast<uint32_t>(WorkerCount + 4), 0};
    EXPECT_EQ(calls[0].args, request);
    EXPECT_EQ(table.HostServices, services.Table());
    EXPECT_FALSE(HeldUpdates.Holding());
    ASSERT_EQ(Seen.calls, 1);
    EXPECT_EQ(Seen.hostCallsBefore, offsets.size());
    EXPECT_EQ(Seen.services, ProxyServiceTableAddress());
    EXPECT_TRUE(Seen.updatesHeld);
}

// The host keeps a frame for every worker and, for every body at once, the most
// any body asked for: a count of zero or below asks for the workers' frames alone,
// and a count too large for the sum asks for all the host can count.
TEST_F(HookOrder, ABodysCountAsksTheHostForEveryBodyAtOnce) {
    Proxy.hostFramesAsked = 0;
    Proxy.bodyFramesAsked = 0;
    Proxy.hostServices = services.Table();
    Proxy.callTable = &table;
    services.Log().Clear();
    struct Step {
        int32_t bodyCount;
        int32_t hostCount;  // 0: the host is not asked
    };
    for (const Step& step :
         {Step{0, WorkerCount + 4}, Step{-1, 0}, Step{INT_MIN, 0}, Step{1, 2 * WorkerCount + 4},
          Step{1, 0}, Step{11, 12 * WorkerCount + 4}, Step{5, 0}, Step{INT_MAX, INT_MAX},
          Step{INT_MAX, 0}}) {
        SCOPED_TRACE(step.bodyCount);
        const size_t before = services.Log().Size();
        const uint32_t answer =
            ProxyServiceTable.at176(0x0BAD, 1, 2, static_cast<uint32_t>(step.bodyCount), 3);
        const std::vector<standin::ServiceCall> calls = services.Log().Snapshot();
        if (step.hostCount == 0) {
            EXPECT_EQ(calls.size(), before);
            EXPECT_EQ(answer, 1u);
            continue;
        }
        ASSERT_EQ(calls.size(), before + 1);
        EXPECT_EQ(
            calls.back().args,
            (std::vector<uint32_t>{Word(&table), 1, 2, static_cast<uint32_t>(step.hostCount), 3}));
    }
}

}  // namespace
