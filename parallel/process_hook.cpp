#include "parallel/process_hook.h"

#include "base/build_config.h"
#include "parallel/direct_path.h"
#include "parallel/lookahead_cache.h"
#include "parallel/parallel_step.h"
#include "parallel/source_frames.h"
#include "parallel/step_inputs.h"
#include "proxy/proxy_state.h"
#include "proxy/proxy_table.h"
#include "proxy/update_hold.h"

namespace {

// The frame number of the latest processing call. A host asks for the frame it
// shows once more when something it cannot tell the filter about has changed
// (the clip was edited, the source replaced): the frame service then gives new
// images, so nothing computed before such a call may be served.
bool PreviousFrameKnown = false;
int32_t PreviousFrame = 0;

bool RepeatsPreviousFrame(int32_t frame) {
    const bool repeated = PreviousFrameKnown && frame == PreviousFrame;
    PreviousFrameKnown = true;
    PreviousFrame = frame;
    return repeated;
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

int32_t Compute(FilterTable* table, FrameProcInfo* info, const FrameProcInfo& entryInfo) {
    const int32_t frame = info->Frame;
    const bool repeated = RepeatsPreviousFrame(frame);
    const LookaheadEntry* entry = repeated ? nullptr : FindCachedFrame(frame);
    int32_t result = 0;
    if (entry != nullptr && ServeFromCache(*entry, *table, entryInfo, info, &result)) {
        return result;
    }
    ClearCachedFrames();
    const int64_t lastOfStep = static_cast<int64_t>(frame) + WorkerCount - 1;
    return FrameInClip(*info, frame) && lastOfStep < info->FrameCount
               ? RunParallelStep(table, info, entryInfo)
               : RunDirectPath(table, info);
}

}  // namespace

int32_t BRENNIK_CDECL ProcessHook(FilterTable* table, FrameProcInfo* info) {
    const FrameProcInfo entryInfo = *info;
    HostCallTable = table;
    HostServiceTable* const hostServices = table->HostServices;
    // A call inside another (through a service the body called) finds the
    // proxy there already; the host's own table is the one saved before.
    if (hostServices != ProxyServiceTableAddress()) {
        SavedHostServices = hostServices;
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
