// The host's side of a worker's command: a worker's carried call is made again
// on the host's thread through the proxy table, and the answer posted back.
#pragma once

#include <cstdint>

#include "base/host_records.h"
#include "workers/frame_worker.h"

// Host's thread, while the worker runs a command for the host's call of
// `table`: `value` is the worker's message (the address of its call record).
// During a processing call (`hostHandle` not null) services 180 and 200 go
// out with the call's FilterTable and HostHandle as their first two words, as
// for the main body. The worker's body takes the host's values and data block
// again before the answer goes back, as the body alone would read them after
// its call.
void AnswerServiceCall(FrameWorker& worker, uint32_t value, FilterTable* table,
                       const uint32_t* hostHandle);

// Host's thread, inside the host's init, update or exit call of `table`:
// waits until the worker's command (just posted) has completed, answering
// every call the worker carries meanwhile, and answers the command's result.
int32_t AwaitCommand(FrameWorker& worker, FilterTable* table);
