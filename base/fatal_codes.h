// Every place that can end the process has a code of its own; the user is asked
// to report it, so each number must stay unique and stable.
#pragma once

#include <cstdint>

enum FatalCode : int32_t {
    FatalThreadStart = 1731,       // a worker thread could not be created
    FatalEventCreate = 1732,       // a worker's event could not be created
    FatalWaitFailed = 1733,        // waiting on a worker's event failed
    FatalNoWorker = 1740,          // a hook found an empty worker slot
    FatalNoOwner20 = 1870,         // service 20 from a body copy with no worker
    FatalNoOwner92 = 1879,         // service 92 from a body copy with no worker
    FatalNoOwner100 = 1887,        // service 100 from a body copy with no worker
    FatalNoOwner112 = 1896,        // service 112 from a body copy with no worker
    FatalCommandIsRequest = 2083,  // a worker got request code 1 as a command
    FatalUnknownCommand = 2106,    // a worker got a code that is no command
    FatalRequestInInit = 2090,     // a body copy asked the host for a service during init
    FatalRequestInUpdate = 2095,   // a body copy asked the host for a service during update
    FatalAnswer180 = 2116,         // the answer to request 180 had another code
    FatalAnswer200 = 2141,         // the answer to request 200 had another code
    FatalAnswer20 = 2152,          // the answer to request 20 had another code
    FatalAnswer92 = 2172,          // the answer to request 92 had another code
    FatalAnswer100 = 2183,         // the answer to request 100 had another code
    FatalAnswer112 = 2205,         // the answer to request 112 had another code
    FatalValueCountA = 2221,       // the host's ValueCountA does not fit a value store
    FatalValueCountB = 2222,       // the host's ValueCountB does not fit a value store
    FatalWorkerWait = 2450,        // waiting for the workers of a processing call failed
    FatalModuleLoad = 2670,        // a module in the plug-in's directory did not load
    FatalPathTooLong = 2674,       // the path of a module to load is too long
    FatalOwnPath = 2678,           // the plug-in's own path could not be read
    FatalCopyName = 2812,          // a numbered body copy has the wrong NameText
    FatalCopySecond = 2828,        // a numbered body copy has the wrong SecondText
    FatalCopyNoExport = 2834,      // a numbered body copy exports no GetFilterTable
    FatalCopyNoModule = 2835,      // no module came back for a numbered body copy
    FatalCopyNullTable = 2836,     // a numbered body copy's GetFilterTable gave null
    FatalCopyDiffers = 2840,       // a numbered body copy's file is not tarvex.dll's
    FatalBodyNoExport = 2894,      // the main body exports no GetFilterTable
    FatalBodyNoModule = 2895,      // no module came back for the main body
    FatalBodyNullTable = 2896,     // the main body's GetFilterTable gave null
};
