// Declarations shared by the test body's source files; nothing here crosses
// the module boundary except through the FilterTable and the exports.
#pragma once

#include <cstdint>

#include "base/host_records.h"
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
