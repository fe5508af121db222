// Every place that can end the process has a code of its own; the user is asked
// to report it, so each number must stay unique and stable: a code that is no
// longer used is never given to another place. The boxes of 2898 and of a test
// build's 2812 say what happened and what to do instead (fatal_error.cpp,
// workers/copy_text_check.cpp): they are Brennik's own conditions, which the user
// can mend.
#pragma once

#include <cstdint>

enum FatalCode : int32_t {
    FatalThreadStart = 1731,       // a worker thread could not be created
    FatalEventCreate = 1732,       // a worker's event could not be created
    FatalWaitFailed = 1733,        // waiting on a worker's event failed
    FatalCommandIsRequest = 2083,  // a worker got the service-call code as a command
    // 2090 and 2095 (a copy's carried call in its init or update) are answered now.
    FatalUnknownCommand = 2106,  // a worker got a code that is no command
    FatalCallAnswer = 2116,      // the answer to a carried service call had another code
    FatalSourceAnswer = 2118,    // the go-on after a worker took its source had another code
    FatalValueCountA = 2221,     // the host's ValueCountA does not fit a value store
    FatalValueCountB = 2222,     // the host's ValueCountB does not fit a value store
    FatalWorkerWait = 2450,      // waiting for the workers of a processing call failed
    FatalUnknownMessage = 2452,  // a worker sent a code that is neither a completion nor a call
    FatalModuleLoad = 2670,      // a module in the plug-in's directory did not load
    FatalPathTooLong = 2674,     // the path of a module to load is too long
    FatalOwnPath = 2678,         // the plug-in's own path could not be read
    FatalCopyName = 2812,        // a numbered body copy has the wrong NameText
    FatalCopySecond = 2828,      // a numbered body copy has the wrong SecondText
    FatalCopyNoExport = 2834,    // a numbered body copy exports no GetFilterTable
    FatalCopyNullTable = 2836,   // a numbered body copy's GetFilterTable gave null
    FatalCopyDiffers = 2840,     // a numbered body copy's file is not tarvex.dll's
    FatalBodyNoExport = 2894,    // the main body exports no GetFilterTable
    FatalBodyNullTable = 2896,   // the main body's GetFilterTable gave null
    FatalBodyTaken = 2898,       // another plug-in's callbacks are in the main body's table
};
