// Declarations shared by the test body's source files; nothing here crosses
// the module boundary except through the FilterTable and the exports.
#pragma once

#include <cstdint>

#include "base/host_records.h"
#include "testbody/tarvex_journal.h"
#include "testbody/tarvex_probe.h"

namespace tarvex {

// The module's own record (body_table.cpp).
extern FilterTable OwnTable;

// The probe of this module (body_probe.cpp).
extern BodyProbe Probe;

// The value at index of the table's ValuesA, 0 past its count; read as a
// filter reads its settings, with no test for a null array.
int32_t ValueAt(const FilterTable* table, int index);

// Calls the services selected by mask through `services` (the table's
// HostServices, or one the body kept), records them in record and returns a
// hash of the results that are meant to show in the output. A null entry is
// not called; a marker shows in the output instead.
uint32_t CallServices(FilterTable* table, HostServiceTable* services, uint32_t mask, uint32_t base,
                      uint32_t seed, uint32_t hostHandle, ProbeServices& record);

// The lifecycle journal (body_journal.cpp): a request for the module's table,
// and a lifecycle callback about to answer `result`; answers the result the
// callback gives (marked for a numbered copy when the journal asks for it).
void NoteTableRequest();
int32_t NoteLifecycle(JournalKind kind, const FilterTable* table, int32_t result);
// The N of this module's file name "tarvex-N.dll", or 0 for any other name.
int32_t CopyNumber();

// The habits of filters as they are commonly written (body_habits.cpp), each
// switched on by a value of its own (tarvex_controls.h). At init: keep the
// service table, remember what init saw, put a processing callback of its own
// into the table, keep to one instance, refuse to start in some copies; at
// update: remember what update saw; at exit: let go of what init took.
// InitHabits answers 0 where init must fail.
bool InitHabits(FilterTable* table, uint32_t serviceHash);
void UpdateHabits(FilterTable* table, int32_t argument, uint32_t serviceHash);
void ExitHabits();
// The service table processing calls: the kept one with ValueKeepsServices.
HostServiceTable* ProcessingServices(FilterTable* table);
// The table processing reads its switches from: its own with ValueReadsOwnTable.
const FilterTable* ValuesTable(const FilterTable* table);
// What init and update remembered, to mix into every processed byte (0 when
// ValueRemembersLifecycle is off).
uint32_t LifecycleMix(const FilterTable* table);

// The vertical filter (body_vertical.cpp): whether the table asks for it, and
// the source row y blended with its neighbours above and below in Image, for
// rowBytes bytes (the result lives until the next call).
bool VerticalFilterWanted(const FilterTable* table);
const uint8_t* BlendedSourceRow(const FrameProcInfo* info, int32_t y, int32_t rowBytes);

// The temporal filter (body_temporal.cpp): with ValueTemporalRadius set, asks
// the host's cache for the frames around info's, fetches them, adds them into
// Image and answers a hash of every byte of them to mix into the output; 0
// when off.
uint32_t TemporalMix(FilterTable* table, FrameProcInfo* info);

// Every entry (body_every_entry.cpp): with ValueEveryEntry set, calls every
// entry of the table's HostServices but 176, 200 and 204 with words made
// from the frame and the table, and answers a hash of the results; 0 when off.
uint32_t EveryEntryMix(FilterTable* table, const FrameProcInfo* info);

// Waits until count instances reached the slot of frame; returns the outcome.
BarrierOutcome WaitAtBarrier(int32_t count, int32_t frame, int32_t& slotCount);

// The callbacks the table names; ProcessFrameTuned is the one a body with
// ValueSetsProcessAtInit puts in at init: the same filter, its output marked.
int32_t __cdecl ProcessFrame(FilterTable* table, FrameProcInfo* info);
int32_t __cdecl ProcessFrameTuned(FilterTable* table, FrameProcInfo* info);
int32_t __cdecl InitBody(FilterTable* table);
int32_t __cdecl ExitBody(FilterTable* table);
int32_t __cdecl UpdateBody(FilterTable* table, int32_t argument);
int32_t __cdecl Aux1(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t);
int32_t __cdecl Aux2(uint32_t, uint32_t, uint32_t, uint32_t);
int32_t __cdecl Aux3(uint32_t, uint32_t);
int32_t __cdecl Aux4(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t);
int32_t __cdecl Aux5(uint32_t, uint32_t, uint32_t, uint32_t);
int32_t __cdecl Aux6(uint32_t, uint32_t, uint32_t, uint32_t);
int32_t __cdecl Aux7(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t);

}  // namespace tarvex
