// What a call of a worker table's entry does, whatever the entry. Every
// entry of every worker table leads here, with its slot and its offset, and
// so does every call of the proxy table that a worker's thread makes (a body
// that keeps the service table its init was given and calls it later).
#pragma once

#include <cstdint>

#include "base/calling_convention.h"

// Worker slot and entry offset in one word, as each entry's stub names them:
// the slot in the high half, the offset in the low.
constexpr int TagSlot(uint32_t tag) {
    return static_cast<int>(tag >> 16);
}
constexpr int TagOffset(uint32_t tag) {
    return static_cast<int>(tag & 0xFFFFu);
}

// On whatever thread the body called the entry: `args` is where its caller
// left its first argument, the others follow. Answers the service's result:
//  - 128 and 144 are called right here, on the calling thread (144 with the
//    table of the init call as its first word);
//  - 204 runs its function argument right here;
//  - every other entry, on the worker's own thread, is carried to the host's
//    thread and answered there through the proxy table, whatever command the
//    worker runs (the host's thread waits for each command's completion and
//    answers the calls that come first); on any other thread (a copy's exit
//    on the host's thread, a thread the body made itself) it is answered
//    through the proxy table at once.
// Wherever the body passed its private FilterTable, the host gets its own.
extern "C" uint32_t BRENNIK_CDECL ServeWorkerTableCall(uint32_t tag, const uint32_t* args);
