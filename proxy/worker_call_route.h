// How a body's call of a service is answered on a worker's own thread, and
// the pieces every worker-table call shares: the words as the host must see
// them, and the entries answered wherever they are called.
#pragma once

#include <cstdint>

#include "workers/frame_worker.h"
#include "workers/service_call_record.h"

// Any thread: the first CallWords(call.offset) words of `args`, but that a
// word naming one of the worker's private tables, which the host does not
// know, names the host's table of the worker's command instead.
void TakeCallWords(const FrameWorker* worker, const uint32_t* args, ServiceCallRecord& call);

// Any thread: answers the entries that never leave the calling thread (128
// and 144 call the host's own entry right here, 144 with the table of the
// init call as its first word; 204 runs its function argument here) and says
// so; false for every other entry.
bool AnswerWhereCalled(ServiceCallRecord& call, uint32_t& result);

// The worker's own thread: a call of the entry at `offset` with the body's
// `args`, answered where called or carried to the host's thread, whatever
// command the worker runs (the host's thread waits for each command's
// completion and answers the calls that come first).
uint32_t ServeOnWorkersThread(FrameWorker& worker, int offset, const uint32_t* args);
