#include "proxy/worker_calls.h"

#include <cstdio>

#include "base/body_loader.h"
#include "base/fatal_codes.h"
#include "base/fatal_error.h"
#include "base/service_call.h"
#include "proxy/proxy_state.h"
#include "proxy/proxy_table.h"
#include "workers/channel_code.h"
#include "workers/frame_worker.h"

namespace {

const char CallInInitMessage[] =
    "フィルタ本体の複製が初期化中にホストの機能を呼び出しました。\n"
    "対象のDLLのファイル名 = %s\n機能のオフセット = %d";
const char CallInUpdateMessage[] =
    "フィルタ本体の複製が設定の更新中にホストの機能を呼び出しました。\n"
    "対象のDLLのファイル名 = %s\n機能のオフセット = %d";

// A copy's init and update run while the host's thread waits for them and
// answers nothing: a call carried from there would wait for ever.
[[noreturn]] void FailCallOutsideProcessing(int32_t command, int slot, int offset) {
    char name[32];
    snprintf(name, sizeof name, BodyCopyNameFormat, slot + 1);
    char message[MessageBufferSize];
    snprintf(message, sizeof message, command == CodeInit ? CallInInitMessage : CallInUpdateMessage,
             name, offset);
    message[sizeof message - 1] = '\0';
    FatalError(command == CodeInit ? FatalCallInInit : FatalCallInUpdate, message);
}

uint32_t Word(const void* address) {
    return reinterpret_cast<uint32_t>(address);
}

// The call's words as the host must see them: the worker's private tables,
// which the host does not know, become the host's own.
void TakeWords(const FrameWorker* worker, const uint32_t* args, ServiceCallRecord& call) {
    const FilterTable* hostTable = worker != nullptr ? worker->HostTable() : nullptr;
    for (int i = 0; i < CallWords(call.offset); ++i) {
        const uint32_t word = args[i];
        call.words[i] =
            hostTable != nullptr && worker->body.IsPrivateTable(word) ? Word(hostTable) : word;
    }
}

uint32_t CallHostHere(const ServiceCallRecord& call) {
    return CallServiceEntry(EntryAt(Proxy.hostServices, call.offset), call.offset, call.words);
}

}  // namespace

extern "C" uint32_t BRENNIK_CDECL ServeWorkerTableCall(uint32_t tag, const uint32_t* args) {
    const int slot = static_cast<int>(tag >> 16);
    ServiceCallRecord call;
    call.offset = static_cast<int32_t>(tag & 0xFFFF);
    FrameWorker* worker = WorkerSlots[slot];
    TakeWords(worker, args, call);

    switch (call.offset) {
        case Service128Offset:
            return CallHostHere(call);
        case Service144Offset:
            // The host must see the table it initialised.
            call.words[0] = Word(Proxy.initTable);
            return CallHostHere(call);
        case RunFunctionOffset:
            reinterpret_cast<ServiceFn<4>>(call.words[0])(0, 1, call.words[1], call.words[2]);
            return 1;
        default:
            break;
    }
    if (worker == nullptr || !worker->channel.OnWorkerThread()) {
        return CallProxyEntry(call.offset, call.words);
    }
    const int32_t command = worker->RunningCommand();
    if (command == CodeProcess) {
        return worker->CarryCall(call);
    }
    if (call.offset == CacheRequestOffset) {
        // Passed on by the host's thread once the callback has returned; the
        // largest request counts, and nothing is fetched before then.
        HeldFrameCacheRequest& held = worker->heldFrameCacheRequest;
        if (!held.made ||
            static_cast<int32_t>(call.words[3]) > static_cast<int32_t>(held.words[3])) {
            held.made = true;
            for (int i = 0; i < 5; ++i) {
                held.words[i] = call.words[i];
            }
        }
        return 1;
    }
    FailCallOutsideProcessing(command, slot, call.offset);
}
