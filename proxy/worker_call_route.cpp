#include "proxy/worker_call_route.h"

#include "base/service_call.h"
#include "base/service_table.h"
#include "proxy/proxy_state.h"

namespace {

uint32_t Word(const void* address) {
    return reinterpret_cast<uint32_t>(address);
}

uint32_t CallHostHere(const ServiceCallRecord& call) {
    return CallServiceEntry(EntryAt(Proxy.hostServices, call.offset), call.offset, call.words);
}

}  // namespace

void TakeCallWords(const FrameWorker* worker, const uint32_t* args, ServiceCallRecord& call) {
    const FilterTable* hostTable = worker != nullptr ? worker->HostTable() : nullptr;
    for (int i = 0; i < CallWords(call.offset); ++i) {
        const uint32_t word = args[i];
        call.words[i] =
            hostTable != nullptr && worker->body.IsPrivateTable(word) ? Word(hostTable) : word;
    }
}

bool AnswerWhereCalled(ServiceCallRecord& call, uint32_t& result) {
    switch (call.offset) {
        case Service128Offset:
            result = CallHostHere(call);
            return true;
        case Service144Offset:
            // The host must see the table it initialised.
            call.words[0] = Word(Proxy.initTable);
            result = CallHostHere(call);
            return true;
        case RunFunctionOffset:
            reinterpret_cast<ServiceFn<4>>(call.words[0])(0, 1, call.words[1], call.words[2]);
            result = 1;
            return true;
        default:
            return false;
    }
}

uint32_t ServeOnWorkersThread(FrameWorker& worker, int offset, const uint32_t* args) {
    ServiceCallRecord call;
    call.offset = offset;
    TakeCallWords(&worker, args, call);
    uint32_t result = 0;
    if (AnswerWhereCalled(call, result)) {
        return result;
    }
    return worker.CarryCall(call);
}
