// What the proxy holds for the host's services: one record, written only on
// the host's thread and only while no worker runs body code (at init, at
// update and in a processing call before its step starts or after it ends);
// workers read it through the calls the host's thread answers for them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/host_records.h"

struct ProxyState {
    // The host's own service table. First in the record: the tail jump at 208
    // reads it as the record's first word.
    HostServiceTable* hostServices = nullptr;
    // The FilterTable of the host's call being served now, or of the latest
    // one (init, update or processing): services 176 and 180 go out with it.
    FilterTable* callTable = nullptr;
    // The FilterTable of the init call; workers' calls of service 144 go out
    // with it.
    FilterTable* initTable = nullptr;
    // The most frames a body has asked the frame cache for so far, from any
    // of its instances: the main body on the host's thread or any copy on its
    // worker, in init, update or processing. 0 while no body has asked.
    int32_t bodyFramesAsked = 0;
    // The largest count passed on to the host's frame cache so far; a request
    // reaches the host only when it asks for more.
    int32_t hostFramesAsked = 0;
    // The largest count the host's frame cache answered with success.
    int32_t hostFramesGranted = 0;
};
static_assert(offsetof(ProxyState, hostServices) == 0, "the tail jump at 208 reads word 0");

// C linkage: the tail jump at 208 reads it by its assembler name.
extern "C" ProxyState Proxy;
