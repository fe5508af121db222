// Every message between the host's thread and a worker carries one of these.
#pragma once

#include <cstdint>

enum ChannelCode : int32_t {
    CodeStop = 0,        // command: end the worker thread
    CodeService180 = 1,  // request: host service at offset 180
    CodeProcess = 2,     // command: run the processing callback
    CodeUpdate = 3,      // command: run the update callback
    CodeInit = 4,        // command: run the init callback of a body copy
    CodeService200 = 5,  // request: host service at offset 200
    CodeService20 = 6,   // request: host service at offset 20
    CodeService92 = 7,   // request: host service at offset 92
    CodeService100 = 8,  // request: host service at offset 100
    CodeService112 = 9,  // request: host service at offset 112
};
