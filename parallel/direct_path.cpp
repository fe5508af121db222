#include "parallel/direct_path.h"

#include "base/plugin_state.h"
#include "parallel/source_frames.h"
#include "proxy/update_hold.h"

int32_t RunBodyHere(FilterTable* table, FrameProcInfo* info) {
    // An update the host sends from inside a service the body calls reaches
    // the bodies as that service returns, as the body alone would get it.
    BodyOnHostThread body;
    return Plugin.saved.process(table, info);
}

bool FrameInClip(const FrameProcInfo& info, int32_t frame) {
    return frame >= 0 && frame < info.FrameCount;
}

int32_t RunDirectPath(FilterTable* table, FrameProcInfo* info) {
    if (!FrameInClip(*info, info->Frame)) {
        return RunBodyHere(table, info);
    }
    const int32_t width = info->Width;
    const int32_t height = info->Height;
    const uint8_t* source =
        FetchSourceFrame(table, info->HostHandle, info->Frame, &info->Width, &info->Height);
    if (source == nullptr) {
        // Whatever the service wrote through the pointers belongs to no image.
        info->Width = width;
        info->Height = height;
        return RunBodyHere(table, info);
    }
    CopyImage(info->Image, source, info->Height, info->LineBytes);
    return RunBodyHere(table, info);
}
