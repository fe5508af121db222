#include "parallel/request_answer.h"

#include "base/service_table.h"
#include "proxy/proxy_table.h"
#include "workers/channel_code.h"
#include "workers/service_call_record.h"

void AnswerServiceCall(WorkerChannel& channel, uint32_t value, FilterTable* table,
                       uint32_t hostHandle) {
    // The record lies on the worker's stack, which waits until the answer is
    // posted; the host's thread changes only its own copy.
    ServiceCallRecord call = *reinterpret_cast<const ServiceCallRecord*>(value);
    if (call.offset == Service180Offset || call.offset == FrameServiceOffset) {
        call.words[0] = reinterpret_cast<uint32_t>(table);
        call.words[1] = hostHandle;
    }
    channel.PostToWorker(CodeServiceCall, CallProxyEntry(call.offset, call.words));
}
