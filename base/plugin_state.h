// What the interposition keeps of the body: written by the first GetFilterTable
// on the host's thread and read by the hooks.
#pragma once

#include "base/host_records.h"

extern bool BodyLoaded;         // GetFilterTable has done its work once
extern FilterTable* BodyTable;  // the body's own table, patched, as given to the host

// The body's own callbacks, kept aside when the hooks take their places.
extern ProcessCallbackFn SavedProcessCallback;
extern InitCallbackFn SavedInitCallback;
extern ExitCallbackFn SavedExitCallback;
extern UpdateCallbackFn SavedUpdateCallback;
extern AuxCallback1Fn SavedAuxCallback1;
extern AuxCallback2Fn SavedAuxCallback2;
extern AuxCallback3Fn SavedAuxCallback3;
extern AuxCallback4Fn SavedAuxCallback4;
extern AuxCallback5Fn SavedAuxCallback5;
extern AuxCallback6Fn SavedAuxCallback6;
extern AuxCallback7Fn SavedAuxCallback7;

// After the exit hook the body module is freed and the workers are deleted: a
// later init, update or processing call would run the body's freed code, so
// it ends the process clearly instead.
void RequireNotExited();
