#include "parallel/process_hook.h"

#include "base/image_rows.h"
#include "base/plugin_state.h"
#include "parallel/direct_path.h"
#include "parallel/lookahead_cache.h"
#include "parallel/lookahead_run.h"
#include "parallel/worker_traffic.h"
#include "proxy/proxy_state.h"
#include "proxy/proxy_table.h"
#include "proxy/update_hold.h"

namespace {

// Processing calls running now: more than one when the host calls in again
// from inside a service it answers for Brennik.
int ProcessingCalls = 0;

enum class Move {
    Forward,    // the first call, or one at most the window's reach after the one before
    Again,      // the same frame as the call before
    Elsewhere,  // any other frame: a jump or a step back
};

// A host that plays or exports asks for the frame after the one before, or
// skips a few; a host that jumps (a user dragging the time line), steps back
// or asks for the frame it shows once more (after an edit of the clip or a new
// source it cannot tell the filter about) would use nothing computed ahead,
// and the frame service may give new images.
// A call from inside a service the host answers (a preview it renders
// meanwhile) is no move of the host's: it is told apart, and not remembered.
Move MoveTo(int32_t frame, int32_t reach, bool remember) {
    const LatestCall previous = Lookahead.latest;
    if (remember) {
        Lookahead.latest = {true, frame};
    }
    if (!previous.known) {
        return Move::Forward;
    }
    const int64_t ahead = static_cast<int64_t>(frame) - previous.frame;
    if (ahead == 0) {
        return Move::Again;
    }
    return ahead > 0 && ahead <= reach ? Move::Forward : Move::Elsewhere;
}

// The main body on the host's thread, once no worker runs it.
int32_t RunHere(FilterTable* table, FrameProcInfo* info, const WindowAnswer& answer) {
    AwaitMainBodyFree();
    // The frame it fetches must not push out a frame a worker's body holds.
    AwaitFrameServiceFree();
    switch (answer.outcome) {
        case WindowOutcome::NoSource:
            // The body alone would work on the image the host's call holds,
            // with its size: the window fetched into its slot's record, so
            // whatever the service wrote for the missing frame is not here.
            return RunBodyHere(table, info);
        case WindowOutcome::TooLarge:
            CopyImage(info->Image, answer.source, info->Height, info->LineBytes);
            return RunBodyHere(table, info);
        default:
            return RunDirectPath(table, info);
    }
}

// A call that moves forward is served from the window, which keeps the
// workers computing the frames after it; any other call runs its frame
// alone, as the body alone would, at its speed and on one core, and drops
// what was computed ahead. The window opens where at least one frame after
// the requested one is in the clip; one open already serves the clip's last
// frames too.
int32_t Compute(FilterTable* table, FrameProcInfo* info, const FrameProcInfo& entryInfo) {
    const int32_t frame = info->Frame;
    const int32_t reach = WindowReach();
    const Move move = MoveTo(frame, reach, ProcessingCalls == 1);
    if (ProcessingCalls > 1) {
        // From inside a service: only what is ready; the workers may be
        // waiting for the very answer this call is part of.
        int32_t result = 0;
        if (move != Move::Again && ServeReadyFrame(*table, info, entryInfo, &result)) {
            return result;
        }
        return RunHere(table, info, WindowAnswer{});
    }
    if (move != Move::Forward || reach == 0 || !EveryPairHeld() || !FrameInClip(*info, frame)) {
        DropWindow();
        return RunHere(table, info, WindowAnswer{});
    }
    const bool mayOpen = FrameInClip(*info, frame + 1);
    const WindowAnswer answer = ServeFromWindow(table, info, entryInfo, mayOpen);
    if (answer.outcome == WindowOutcome::Served) {
        return answer.result;
    }
    return RunHere(table, info, answer);
}

}  // namespace

int32_t BRENNIK_CDECL ProcessHook(FilterTable* table, FrameProcInfo* info) {
    TakeBodysNewCallbacks(table);
    const FrameProcInfo entryInfo = *info;
    FilterTable* const outerCallTable = Proxy.callTable;
    Proxy.callTable = table;
    HostServiceTable* const hostServices = table->HostServices;
    // A call inside another (through a service the body called) finds the
    // proxy there already; the host's own table is the one saved before.
    if (hostServices != ProxyServiceTableAddress()) {
        Proxy.hostServices = hostServices;
    }
    table->HostServices = ProxyServiceTableAddress();
    HeldUpdates.BeginHostCall();
    ++ProcessingCalls;
    // What the workers asked while the host was away comes first.
    HandleWaitingMessages();

    // The hook's own frame-cache request asks for no frames of a body's:
    // the count covers the workers' frames and every body's request so far.
    Entry<CacheRequestOffset>(ProxyServiceTable)(reinterpret_cast<uint32_t>(table),
                                                 static_cast<uint32_t>(info->MaxWidth),
                                                 static_cast<uint32_t>(info->MaxHeight), 0, 0);
    PrepareBuffers(info->MaxHeight, info->LineBytes);
    const int32_t result = Compute(table, info, entryInfo);

    // Nothing the frame service gave during this call is used after it.
    EndOfHostCall();
    --ProcessingCalls;
    // An update held meanwhile reaches every body, each of them idle, before
    // the call ends.
    if (ProcessingCalls == 0 && HeldUpdates.AnyHeld()) {
        DrainWorkers();
    }
    table->HostServices = hostServices;
    if (ProcessingCalls > 0) {
        // The outer call's services go out with its own table again.
        Proxy.callTable = outerCallTable;
    }
    HeldUpdates.EndHostCall();
    return result;
}
