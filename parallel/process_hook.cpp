#include "parallel/process_hook.h"

#include "parallel/lifecycle_hooks.h"
#include "parallel/lookahead_cache.h"
#include "parallel/parallel_step.h"
#include "parallel/source_frames.h"
#include "proxy/proxy_state.h"
#include "proxy/proxy_table.h"
#include "shell/build_config.h"
#include "shell/plugin_state.h"

namespace {

// Serves a frame computed ahead. A frame computed at another row length, or a
// block too small for it at this call's LineBytes, is not served: the call
// then counts as a miss.
bool ServeFromCache(int entry, FrameProcInfo* info) {
    const PageBuffer& block = FrontBuffers[entry - 1];
    const int32_t rows = FrameHeights[entry];
    if (info->LineBytes != CachedLineBytes || block.address == nullptr ||
        !ImageFitsBlock(rows, info->LineBytes, block.size)) {
        return false;
    }
    CopyImage(info->Image, block.address + BlockLeadRows * info->LineBytes, rows, info->LineBytes);
    info->Width = FrameWidths[entry];
    info->Height = rows;
    return true;
}

}  // namespace

int32_t RunDirectPath(FilterTable* table, FrameProcInfo* info) {
    const uint8_t* source =
        FetchSourceFrame(table, info->HostHandle, info->Frame, &info->Width, &info->Height);
    // Without a source image the frame cannot be made; running the body on
    // whatever the buffer holds would hand the host a wrong frame.
    if (source == nullptr) {
        return 0;
    }
    CopyImage(info->Image, source, info->Height, info->LineBytes);
    return SavedProcessCallback(table, info);
}

int32_t __cdecl ProcessHook(FilterTable* table, FrameProcInfo* info) {
    RequireNotExited();
    ProcessingFilterTable = table;
    SavedHostServices = table->HostServices;
    table->HostServices = ProxyServiceTableAddress();
    UpdateSuppressed = true;

    ProxyServiceTable.at176(reinterpret_cast<uint32_t>(table),
                            static_cast<uint32_t>(info->MaxWidth),
                            static_cast<uint32_t>(info->MaxHeight), FrameCacheCount, 0);
    PrepareBuffers(info->MaxHeight, info->LineBytes);

    int32_t result = 0;
    const int entry = FindCachedFrame(info->Frame);
    if (entry != -1 && ServeFromCache(entry, info)) {
        result = 1;
    } else {
        ClearCachedFrames();
        const int64_t lastOfStep = static_cast<int64_t>(info->Frame) + WorkerCount - 1;
        result = lastOfStep < info->FrameCount ? RunParallelStep(table, info)
                                               : RunDirectPath(table, info);
    }

    table->HostServices = SavedHostServices;
    UpdateSuppressed = false;
    return result;
}
