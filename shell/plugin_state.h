// Module-wide state of the plug-in shell: written at process attach and by the
// first GetFilterTable, and (BodyModule only) cleared by the exit hook.
#pragma once

#include <windows.h>

#include "shell/host_records.h"

extern HMODULE PluginModule;    // Brennik's own module, for its directory and caption
extern HMODULE BodyModule;      // the main body "tarvex.dll", until the exit hook frees it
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
