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
// block, clip fields), or a block too small for it at this call's LineBytes,
// is not served: the call then counts as a miss.
bool ServeFromCache(int entry, const FilterTable& table, const CallGeometry& entryGeometry,
                    FrameProcInfo* info, int32_t* result) {
    const PageBuffer& block = FrontBuffers[entry - 1];
    const int32_t rows = FrameHeights[entry];
    if (!SameStepInputs(table, entryGeometry) || block.get() == nullptr ||
        !ImageFitsBlock(rows, info->LineBytes, block.size())) {
        return false;
    }
    CopyImage(info->Image, block.get() + BlockLeadRows * info->LineBytes, rows, info->LineBytes);
    info->Width = FrameWidths[entry];
    info->Height = rows;
    *result = CachedResults[entry - 1];
    return true;
}

}  // namespace

int32_t BRENNIK_CDECL ProcessHook(FilterTable* table, FrameProcInfo* info) {
    RequireNotExited();
    const CallGeometry entryGeometry = GeometryOnEntry(*info);
    ProcessingFilterTable = table;
    SavedHostServices = table->HostServices;
    table->HostServices = ProxyServiceTableAddress();
    UpdateSuppressed = true;

    Entry<CacheRequestOffset>(ProxyServiceTable)(
        reinterpret_cast<uint32_t>(table), static_cast<uint32_t>(info->MaxWidth),
        static_cast<uint32_t>(info->MaxHeight), FrameCacheCount, 0);
    PrepareBuffers(info->MaxHeight, info->LineBytes);

    int32_t result = 0;
    const bool repeated = RepeatsPreviousFrame(info->Frame);
    const int entry = repeated ? -1 : FindCachedFrame(info->Frame);
    if (entry == -1 || !ServeFromCache(entry, *table, entryGeometry, info, &result)) {
        ClearCachedFrames();
        const int64_t lastOfStep = static_cast<int64_t>(info->Frame) + WorkerCount - 1;
        result = lastOfStep < info->FrameCount ? RunParallelStep(table, info, entryGeometry)
                                               : RunDirectPath(table, info);
    }

    table->HostServices = SavedHostServices;
    UpdateSuppressed = false;
    return result;
}
