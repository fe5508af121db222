// What a call of a worker table's entry does, whatever the entry. Every
// entry of every worker table leads here, with its slot and its offset.
#pragma once

#include <cstdint>

#include "base/calling_convention.h"

// Worker slot and entry offset in one word, as each entry's stub names them.
constexpr uint32_t WorkerCallTag(int slot, int offset) {
    return static_cast<uint32_t>(slot) << 16 | static_cast<uint32_t>(offset);
}

// On whatever thread the body called the entry: `args` is where its caller
// left its first argument, the others follow. Answers the service's result:
//  - 128 and 144 are called right here, on the calling thread (144 with the
//    table of the init call as its first word);
//  - 204 runs its function argument right here;
//  - every other entry, on the worker's own thread during a processing
//    command, is carried to the host's thread and answered there through the
//    proxy table; on any other thread (a copy's exit on the host's thread, a
//    body that calls a table it kept) it is answered through the proxy table
//    at once; in a copy's init or update a frame-cache request is kept for the
//    host's thread, and any other carried call ends the process, naming the
//    copy and the entry.
// Wherever the body passed its private FilterTable, the host gets its own.
extern "C" uint32_t BRENNIK_CDECL ServeWorkerTableCall(uint32_t tag, const uint32_t* args);
