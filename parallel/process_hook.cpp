#include "parallel/process_hook.h"

#include "base/build_config.h"
#include "base/plugin_state.h"
#include "parallel/direct_path.h"
#include "parallel/lookahead_cache.h"
#include "parallel/parallel_step.h"
#include "parallel/source_frames.h"
#include "parallel/step_inputs.h"
#include "proxy/proxy_state.h"
#include "proxy/proxy_table.h"
#include "proxy/update_hold.h"

namespace {

enum class Move {
    Forward,    // the first call, or one at most a step's frames after the one before
    Again,      // the same frame as the call before
    Elsewhere,  // any other frame: a jump or a step back
};

// A host that plays or exports asks for the frame after the one before, or
// skips a few; a host that jumps (a user dragging the time line), steps back
// or asks for the frame it shows once more (after an edit of the clip or a new
// source it cannot tell the filter about) would use nothing computed ahead,
// and the frame service may give new images.
Move MoveTo(int32_t frame, int32_t stepFrames) {
    const LatestCall previous = Lookahead.latest;
    Lookahead.latest = {true, frame};
    if (!previous.known) {
        return Move::Forward;
    }
    const int64_t ahead = static_cast<int64_t>(frame) - previous.frame;
    if (ahead == 0) {
        return Move::Again;
    }
    return ahead > 0 && ahead <= stepFrames ? Move::Forward : Move::Elsewhere;
}

// Serves a frame computed ahead with the body's result for it. A frame from a
// step whose call gave the body anything else than this one (values, data
// block, the fields of the FrameProcInfo), or a block too small for it at this
// call's LineBytes, is not served: the call then counts as a miss.
bool ServeFromCache(const LookaheadEntry& entry, const FilterTable& table,
                    const FrameProcInfo& entryInfo, FrameProcInfo* info, int32_t* result) {
    if (!SameStepInputs(table, entryInfo) || !entry.front.valid() ||
        !ImageFitsBlock(entry.height, info->LineBytes, entry.front.size())) {
        return false;
    }
    CopyImage(info->Image, entry.FrontImage(info->LineBytes), entry.height, info->LineBytes);
    info->Width = entry.width;
    info->Height = entry.height;
    *result = entry.result;
    return true;
}

// A frame computed ahead is served in any order, but only to a call for
// another frame than the one before it; a miss computes ahead again only where
// the host moves forward, and otherwise runs the frame alone, as the body
// alone would, at its speed and on one core.
int32_t Compute(FilterTable* table, FrameProcInfo* info, const FrameProcInfo& entryInfo) {
    const int32_t frame = info->Frame;
    const int32_t stepFrames = StepFrames();
    const Move move = MoveTo(frame, stepFrames);
    const LookaheadEntry* entry = move == Move::Again ? nullptr : FindCachedFrame(frame);
    int32_t result = 0;
    if (entry != nullptr && ServeFromCache(*entry, *table, entryInfo, info, &result)) {
        return result;
    }
    ClearCachedFrames();
    const int64_t lastOfStep = static_cast<int64_t>(frame) + stepFrames - 1;
    return move == Move::Forward && stepFrames >= 2 && FrameInClip(*info, frame) &&
                   lastOfStep < info->FrameCount
               ? RunParallelStep(table, info, entryInfo)
               : RunDirectPath(table, info);
}

}  // namespace

int32_t BRENNIK_CDECL ProcessHook(FilterTable* table, FrameProcInfo* info) {
    TakeBodysNewCallbacks(table);
    const FrameProcInfo entryInfo = *info;
    Proxy.callTable = table;
    HostServiceTable* const hostServices = table->HostServices;
    // A call inside another (through a service the body called) finds the
    // proxy there already; the host's own table is the one saved before.
    if (hostServices != ProxyServiceTableAddress()) {
        Proxy.hostServices = hostServices;
    }
    table->HostServices = ProxyServiceTableAddress();
    HeldUpdates.BeginProcessingCall();

    // The hook's own frame-cache request asks for no frames of a body's:
    // the count covers the step's frames and every body's request so far.
    Entry<CacheRequestOffset>(ProxyServiceTable)(reinterpret_cast<uint32_t>(table),
                                                 static_cast<uint32_t>(info->MaxWidth),
                                                 static_cast<uint32_t>(info->MaxHeight), 0, 0);
    PrepareBuffers(info->MaxHeight, info->LineBytes);
    const int32_t result = Compute(table, info, entryInfo);

    table->HostServices = hostServices;
    HeldUpdates.EndProcessingCall();
    return result;
}
