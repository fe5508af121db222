// What the plug-in knows of itself and of its body: one record, written on the
// host's thread (at process attach, by the first GetFilterTable and when the
// plug-in is freed) and read by the hooks; worker 0's body instance reads the
// body's processing callback at init.
#pragma once

#include <windows.h>

#include "base/host_records.h"
#include "base/owners.h"

// The body's own callbacks, kept aside when the hooks take their places; null
// where the body has none.
struct BodyCallbacks {
    ProcessCallbackFn process;  // the processing hook stands in its field
    InitCallbackFn init;        // the init hook's
    ExitCallbackFn exit;        // the exit hook's
    UpdateCallbackFn update;    // the update hook's
#define BRENNIK_SAVED_AUX(n, offset, argc) AuxCallback##n##Fn aux##n;  // AuxHook##n's
    BRENNIK_AUX_CALLBACKS(BRENNIK_SAVED_AUX)
#undef BRENNIK_SAVED_AUX
};

struct PluginState {
    HMODULE module = nullptr;            // Brennik's own: its directory, its boxes' caption
    ModuleOwner body;                    // "tarvex.dll", from the first GetFilterTable on
    bool bodyLoaded = false;             // the first GetFilterTable has done its work
    FilterTable* bodyTable = nullptr;    // the body's own table, patched, as given to the host
    bool bodyHadInterposedFlag = false;  // the body's Flags held FlagInterposed already
    BodyCallbacks saved = {};            // the body's own callbacks
};

// Never destroyed: at the plug-in's unload the loader's lock is held, and a
// FreeLibrary of the body under it may deadlock (see FreeBodyAfterUnload).
extern PluginState& Plugin;

// At the plug-in's own unload (the loader's lock is held): frees the main body
// from a thread that starts once the lock is released. The body stays loaded
// until the process ends when no thread can be had.
void FreeBodyAfterUnload();
