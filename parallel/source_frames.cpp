/*
 * Fetches a source image through the proxy table's entry, not the host's own; pointers travel as
 * 32-bit words, so addresses must fit in 32 bits.
 */
#include "parallel/source_frames.h"

#include "proxy/proxy_table.h"

const uint8_t* FetchSourceFrame(FilterTable* table, uint32_t hostHandle, int32_t frame,
                                int32_t* width, int32_t* height) {
    return reinterpret_cast<const uint8_t*>(Entry<FrameServiceOffset>(ProxyServiceTable)(
        reinterpret_cast<uint32_t>(table), hostHandle, static_cast<uint32_t>(frame),
        reinterpret_cast<uint32_t>(width), reinterpret_cast<uint32_t>(height)));
}
