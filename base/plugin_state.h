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
#define BRENNIK_SAVED_AUX(n, offset, argc) extern AuxCallback##n##Fn SavedAuxCallback##n;
BRENNIK_AUX_CALLBACKS(BRENNIK_SAVED_AUX)
#undef BRENNIK_SAVED_AUX
