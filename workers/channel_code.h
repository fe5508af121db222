// Every message between the host's thread and a worker carries one of these.
#pragma once

#include <cstdint>

enum ChannelCode : int32_t {
    CodeStop = 0,         // command: end the worker thread
    CodeServiceCall = 1,  // a body's service call, carried to the host's thread, and its answer
    CodeProcess = 2,      // command: run the processing callback; its completion
    CodeUpdate = 3,       // command: run the update callback; its completion
    CodeInit = 4,         // command: run the init callback of a body copy; its completion
    CodeSourceTaken = 5,  // the worker has copied its source frame; the host's go-on
    CodeEndAtUnload = 6,  // command: wait for the thread's end (the plug-in is being freed)
};
