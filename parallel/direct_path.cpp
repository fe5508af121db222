#include "parallel/direct_path.h"

#include "base/plugin_state.h"
#include "parallel/source_frames.h"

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
