// How many frames the host's own frame cache is asked to keep (service 176).
// The host hands out addresses inside that cache, good only while their frame
// is still in it: every frame any body holds at once must fit.
#pragma once

#include <cstdint>

// The counts asked and granted live in ProxyState (proxy/proxy_state.h).

// Whether the host accepted (answered non-zero) a request for all the frames
// every body may hold with the step's own: only then does an address the frame
// service gave stay good while other frames are fetched.
bool HostKeepsEveryBodysFrames();

// Frames the host must keep for `bodyFrames` frames per body: during a step
// all WorkerCount bodies may hold that many at once, and the step itself holds
// its WorkerCount source frames until each worker has its own; four more keep
// the host's own frame and a few neighbours from being pushed out by ours.
int32_t HostFramesFor(int32_t bodyFrames);

// Host's thread. A body's request for `bodyFrames` frames (0 for the hook's
// own request, which asks for the step's frames only), with the other words of
// its call: passed on to the host's 176, for the host's FilterTable of the
// call being served, when the count for every body grows; otherwise 1.
uint32_t RequestFrameCache(uint32_t width, uint32_t height, int32_t bodyFrames, uint32_t flags);
