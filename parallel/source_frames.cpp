#include "parallel/source_frames.h"

#include <cstring>

#include "proxy/proxy_table.h"

const uint8_t* FetchSourceFrame(FilterTable* table, uint32_t hostHandle, int32_t frame,
                                int32_t* width, int32_t* height) {
    return reinterpret_cast<const uint8_t*>(Entry<FrameServiceOffset>(ProxyServiceTable)(
        reinterpret_cast<uint32_t>(table), hostHandle, static_cast<uint32_t>(frame),
        reinterpret_cast<uint32_t>(width), reinterpret_cast<uint32_t>(height)));
}

void CopyImage(uint8_t* destination, const uint8_t* source, int32_t rows, int32_t lineBytes) {
    if (rows <= 0 || lineBytes <= 0) {
        return;
    }
    memcpy(destination, source, static_cast<size_t>(rows) * static_cast<size_t>(lineBytes));
}
