/*
 * Turns the largest per-body frame request seen so far into one total for the host's cache, and
 * records what was asked and what was granted.
 */
#include "proxy/frame_cache_request.h"

#include <cstdint>

#include "base/build_config.h"
#include "base/service_table.h"
#include "proxy/proxy_state.h"

bool HostKeepsEveryBodysFrames() {
    // A refused larger request leaves the grant below the need, so this turns false.
    return Proxy.hostFramesGranted >= HostFramesFor(Proxy.bodyFramesAsked);
}

int32_t HostFramesFor(int32_t bodyFrames) {
    const int64_t perBody = bodyFrames > 0 ? bodyFrames : 0;
    // Summed in 64 bits so a huge request cannot overflow; with 4 workers and 3 frames each, 12 +
    // 4 + 4 = 20.
    const int64_t frames = WorkerCount * perBody + WorkerCount + 4;
    return frames < INT32_MAX ? static_cast<int32_t>(frames) : INT32_MAX;
}

uint32_t RequestFrameCache(uint32_t width, uint32_t height, int32_t bodyFrames, uint32_t flags) {
    if (bodyFrames > Proxy.bodyFramesAsked) {
        Proxy.bodyFramesAsked = bodyFrames;
    }
    const int32_t frames = HostFramesFor(Proxy.bodyFramesAsked);
    if (frames <= Proxy.hostFramesAsked) {
        return 1;
    }
    // Raised before the host answers, whatever it answers: the same count is
    // not asked for again.
    Proxy.hostFramesAsked = frames;
    const uint32_t answer = HostEntry<CacheRequestOffset>(Proxy.hostServices)(
        reinterpret_cast<uint32_t>(Proxy.callTable), width, height, static_cast<uint32_t>(frames),
        flags);
    if (answer != 0) {
        Proxy.hostFramesGranted = frames;
    }
    return answer;
}
