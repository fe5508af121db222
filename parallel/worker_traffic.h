// The host's side of every worker's messages: which worker runs what, its
// carried calls answered through the proxy table, its source taken, its
// completions received, and the waits for them. Workers compute ahead while
// the host is away; whatever they sent meanwhile is answered at the host's
// next call into Brennik, before anything else. Every function here runs on
// the host's thread.
#pragma once

#include <cstdint>

#include "base/host_records.h"
#include "parallel/lookahead_cache.h"

// Hands slot's frame (slot.info, already sized and pointing at the slot's
// blocks) to worker k, which is idle and takes frames. `source` (null when
// the image is in place already) is the frame service's address, which the
// worker copies into the slot and confirms before the host's call may end.
void DispatchFrame(int k, LookaheadSlot& slot, FilterTable* table, const uint8_t* source);

// Runs a copy's init or update on worker k, inside the host's init or update
// call of `table`, answering what it carries meanwhile; answers its result.
int32_t InitCopy(int k, FilterTable* table);
int32_t UpdateCopy(int k, FilterTable* table, int32_t argument);

// Whether worker k has a command in flight; whether any has.
bool WorkerBusy(int k);
bool AnyWorkerBusy();
// The slots of idle workers that take frames, lowest first: how many, into out.
int IdleFrameWorkers(int (&out)[MaxWorkerSlots]);

// Answers every message the workers have sent and nobody took yet.
void HandleWaitingMessages();
// Waits for the next message of any busy worker and handles it; false, at
// once, when no busy worker can send one (none is busy, or those that are
// wait for the answers being given now).
bool HandleNextMessage();
// Until worker k is idle, every worker's messages answered meanwhile.
void AwaitIdle(int k);
// Until the main body's worker is idle, or the main body waits there for the
// answer to a call it carried, which is being answered now (a host that calls
// in again from inside that service meets the body as the body alone would).
void AwaitMainBodyFree();
// Drops the window and waits until no worker is busy.
void DrainWorkers();
// Whether a worker holds an address the frame service gave during this host
// call. A host that did not grant a frame for every body at once may drop a
// frame as soon as another is asked for: before Brennik asks for one itself,
// it waits until no worker holds one (AwaitFrameServiceFree).
bool FrameServiceAddressHeld();
void AwaitFrameServiceFree();
// Before a host's call into Brennik ends: until every worker has taken the
// source it was given during the call, and every worker that got an address
// from the frame service during it has finished with it.
void EndOfHostCall();

// At the plug-in's unload (the loader's lock is held): the workers finish
// what they run (a call they carry is answered 0: the host is freeing the
// plug-in), then their threads end without running this module's code.
void EndWorkersAtUnload();
