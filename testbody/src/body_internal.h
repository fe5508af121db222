// Declarations shared by the test body's source files; nothing here crosses
// the module boundary except through the FilterTable and the exports.
#pragma once

#include <cstdint>

#include "base/host_records.h"
#include "testbody/tarvex_journal.h"
#include "testbody/tarvex_probe.h"

namespace tarvex {

// The module's own record and the arrays it names (body_table.cpp).
extern FilterTable OwnTable;
extern int32_t OwnValuesA[ValueCountA];

// The probe of this module (body_probe.cpp).
extern BodyProbe Probe;

// The value at index of the table's ValuesA, 0 past its count or when null.
int32_t ValueAt(const FilterTable* table, int index);
// As ValueAt, but a null ValuesA falls back to the module's own array.
int32_t LifecycleValueAt(const FilterTable* table, int index);

// Calls the services selected by mask through table->HostServices, records
// them in record and returns a hash of the results that are meant to show in
// the output.
uint32_t CallServices(FilterTable* table, uint32_t mask, uint32_t base, uint32_t seed,
                      uint32_t hostHandle, ProbeServices& record);

// The lifecycle journal (body_journal.cpp): a request for the module's table,
// and a lifecycle callback about to answer `result`; answers the result the
// callback gives (marked for a numbered copy when the journal asks for it).
void NoteTableRequest();
int32_t NoteLifecycle(JournalKind kind, const FilterTable* table, int32_t result);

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

// The callbacks the table names.
int32_t __cdecl ProcessFrame(FilterTable* table, FrameProcInfo* info);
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
