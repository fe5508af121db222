#include "parallel/request_answer.h"

#include "base/fatal_codes.h"
#include "base/fatal_error.h"
#include "base/service_table.h"
#include "proxy/proxy_table.h"
#include "workers/channel_code.h"
#include "workers/service_call_record.h"

void AnswerServiceCall(FrameWorker& worker, uint32_t value, FilterTable* table,
                       const uint32_t* hostHandle) {
    // The record lies on the worker's stack, which waits until the answer is
    // posted; the host's thread changes only its own copy.
    ServiceCallRecord call = *reinterpret_cast<const ServiceCallRecord*>(value);
    if (hostHandle != nullptr &&
        (call.offset == Service180Offset || call.offset == FrameServiceOffset)) {
        call.words[0] = reinterpret_cast<uint32_t>(table);
        call.words[1] = *hostHandle;
    }
    const uint32_t answer = CallProxyEntry(call.offset, call.words);
    // The host may have changed them from inside the service; the worker
    // waits for the answer, so its stores are the host's thread's to write.
    // A frame ahead computed with them is not served: a hit compares the
    // host's inputs with those the step began with.
    worker.body.TakeValuesAgain(*table);
    worker.channel.PostToWorker(CodeServiceCall, answer);
}

int32_t AwaitCommand(FrameWorker& worker, FilterTable* table) {
    WorkerChannel& channel = worker.channel;
    for (;;) {
        channel.WaitAtHost();
        const int32_t code = channel.toHost.code;
        const uint32_t value = channel.toHost.value;
        if (code == CodeServiceCall) {
            AnswerServiceCall(worker, value, table, nullptr);
            continue;
        }
        if (code != CodeInit && code != CodeUpdate && code != CodeProcess) {
            // The worker would wait for an answer nobody sends.
            FatalError(FatalUnknownMessage, nullptr);
        }
        return static_cast<int32_t>(value);
    }
}
