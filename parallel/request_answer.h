// The host's side of a carried service call: a worker's call is made again on
// the host's thread through the proxy table, and the answer posted back.
#pragma once

#include <cstdint>

#include "base/host_records.h"
#include "workers/frame_worker.h"

// Host's thread, during a parallel step: `value` is the worker's message (the
// address of its call record). Services 180 and 200 go out with the step's
// FilterTable and HostHandle as their first two words, as for the main body.
// The worker's body takes the host's values and data block again before the
// answer goes back, as the body alone would read them after its call.
void AnswerServiceCall(FrameWorker& worker, uint32_t value, FilterTable* table,
                       uint32_t hostHandle);
