#include "proxy/worker_calls.h"

#include "proxy/proxy_table.h"
#include "proxy/worker_call_route.h"
#include "workers/frame_worker.h"

extern "C" uint32_t BRENNIK_CDECL ServeWorkerTableCall(uint32_t tag, const uint32_t* args) {
    const int slot = TagSlot(tag);
    const int offset = TagOffset(tag);
    FrameWorker* worker = WorkerSlots[slot];
    if (worker != nullptr && worker->channel.OnWorkerThread()) {
        return ServeOnWorkersThread(*worker, offset, args);
    }
    ServiceCallRecord call;
    call.offset = offset;
    TakeCallWords(worker, args, call);
    uint32_t result = 0;
    if (AnswerWhereCalled(call, result)) {
        return result;
    }
    return CallProxyEntry(call.offset, call.words);
}
