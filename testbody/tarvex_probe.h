// What each loaded test body module records about how it was called. Every
// module (tarvex.dll and each numbered copy) has its own BodyProbe; a test
// finds it through the module's GetBodyProbe export. Plain data only, so the
// record means the same on both sides of the module boundary.
#pragma once

#include <cstdint>
#include <type_traits>

#include "tarvex_controls.h"

struct FilterTable;
struct HostServiceTable;

namespace tarvex {

constexpr int ProbeRingSize = 64;
constexpr int ProbeDataBytes = 8;

// Service calls made from one callback. Entry i belongs to ServiceBit 1 << i.
struct ProbeServices {
    uint32_t calledMask;   // services that were called
    uint32_t missingMask;  // services asked for whose table entry was null (not called)
    int32_t results[ServiceKinds];
    int32_t width200;   // written by the service at 200 into the body's local int
    int32_t height200;  // likewise
};

struct ProbeProcess {
    int32_t sequence;  // 1 for the module's first processing call, then counting up
    int32_t frame;
    uint32_t threadId;
    FilterTable* table;
    HostServiceTable* hostServices;
    int32_t width;
    int32_t height;
    int32_t lineBytes;
    uint8_t* imageBefore;  // Image when the call began
    uint8_t* imageAfter;   // Image when it returned
    int32_t exchanged;     // 1 if Image and WorkImage were exchanged
    int32_t result;
    int32_t valueCountA;
    int32_t valuesA[ValueCountA];  // first entries seen through the table (0 past its count)
    int32_t valuesB[ValueCountB];
    int32_t dataBlockSize;
    uint8_t dataBlock[ProbeDataBytes];  // first bytes of the table's DataBlock (0 past its size)
    int32_t barrier;                    // BarrierOff, BarrierMet or BarrierTimedOut
    int32_t barrierCount;               // the slot's count when the wait ended
    ProbeServices services;
};

enum BarrierOutcome : int32_t { BarrierOff = 0, BarrierMet = 1, BarrierTimedOut = 2 };

struct ProbeLifecycle {
    uint32_t threadId;
    FilterTable* table;
    void* moduleHandle;  // the table's ModuleHandle field
    HostServiceTable* hostServices;
    int32_t* valuesA;  // the table's ValuesA pointer
    int32_t argument;  // update only
    int32_t result;
    ProbeServices services;
    // Exit only: the thread that ran this module's init had ended when exit
    // began (for a numbered copy, its worker).
    int32_t initThreadEnded;
};

struct ProbeCall {
    int32_t calls;
    uint32_t threadId;
    uint32_t args[7];
    int32_t result;
    // The further callbacks: calls made while a processing call ran in this
    // module (on another thread: the module ran on two threads at once).
    int32_t callsWhileProcessing;
};

struct BodyProbe {
    void* module;              // this module's own handle
    FilterTable* staticTable;  // its own table (what GetFilterTable returns, but in nulltable)
    int32_t processCalls;
    int32_t initCalls;
    int32_t exitCalls;
    int32_t updateCalls;
    int32_t insideProcess;     // processing calls running in this module right now
    int32_t maxInsideProcess;  // most seen at once; above 1 means two threads shared it
    int32_t barrierMet;
    int32_t barrierTimedOut;
    // Processing call n (sequence n) is in process[(n - 1) % ProbeRingSize].
    ProbeProcess process[ProbeRingSize];
    ProbeLifecycle lastInit;
    ProbeLifecycle lastExit;
    ProbeLifecycle lastUpdate;
    ProbeCall callback204;    // the function handed to the service at 204
    ProbeCall aux[AuxKinds];  // AuxCallback1 to AuxCallback7
};

// Read across the module boundary as raw memory: no constructors, no virtuals.
static_assert(std::is_trivially_copyable_v<BodyProbe> && std::is_standard_layout_v<BodyProbe>);

// The record of the module's latest processing call.
inline const ProbeProcess& LastProcess(const BodyProbe& p) {
    return p.process[(p.processCalls + ProbeRingSize - 1) % ProbeRingSize];
}

}  // namespace tarvex

extern "C" {
// Exported by every body module.
using GetBodyProbeFn = tarvex::BodyProbe*(__cdecl*)();
using ResetBodyProbeFn = void(__cdecl*)();
}
