// What a carried service call takes to the host's thread: the entry and the
// words its caller passed. It lives on the calling worker's stack, which waits
// until the host's thread has answered.
#pragma once

#include <cstdint>

#include "base/service_call.h"

struct ServiceCallRecord {
    int32_t offset;                // the entry's byte offset in the service table
    uint32_t words[MaxCallWords];  // the first CallWords(offset) are the call's
};
