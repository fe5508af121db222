// The host's side of a carried service call: a worker's request message is
// answered on the host's thread through the proxy table.
#pragma once

#include <cstdint>

#include "base/host_records.h"
#include "workers/worker_channel.h"

// Host's thread, during a parallel step: answers the request and posts the
// answer to the worker. Returns false when the code is not a request.
bool AnswerRequest(WorkerChannel& channel, int32_t code, uint32_t value, FilterTable* table,
                   uint32_t hostHandle);
