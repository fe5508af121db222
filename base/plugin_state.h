// What the plug-in knows of itself and of its body: one record, written on the
// host's thread (at process attach, by the first GetFilterTable, whenever the
// body changes a callback in its table, and when the plug-in is freed) and
// read by the hooks.
#pragma once

#include <windows.h>

#include "base/host_records.h"
#include "base/owners.h"

// One callback of each field of FilterTable that holds one; null where there
// is none.
struct BodyCallbacks {
    ProcessCallbackFn process;                                         // ProcessCallback
    InitCallbackFn init;                                               // InitCallback
    ExitCallbackFn exit;                                               // ExitCallback
    UpdateCallbackFn update;                                           // UpdateCallback
#define BRENNIK_SAVED_AUX(n, offset, argc) AuxCallback##n##Fn aux##n;  // AuxCallback##n
    BRENNIK_AUX_CALLBACKS(BRENNIK_SAVED_AUX)
#undef BRENNIK_SAVED_AUX
};

// Every callback field with its BodyCallbacks member, and whether Brennik's
// hook stands in it even where the body has no callback (the lifecycle
// callbacks, whose hooks start and end the workers) or only where it has one
// (processing and the further callbacks, so that a missing one stays missing
// for the host).
// clang-format off
#define BRENNIK_CALLBACK_FIELDS(X)                                                   \
    X(ProcessCallback, process, false) X(InitCallback, init, true)                   \
    X(ExitCallback, exit, true) X(UpdateCallback, update, true)                      \
    X(AuxCallback1, aux1, false) X(AuxCallback2, aux2, false)                        \
    X(AuxCallback3, aux3, false) X(AuxCallback4, aux4, false)                        \
    X(AuxCallback5, aux5, false) X(AuxCallback6, aux6, false)                        \
    X(AuxCallback7, aux7, false)
// clang-format on
#define BRENNIK_COUNT_FIELD(field, member, always) +1
static_assert(sizeof(BodyCallbacks) ==
                  (0 BRENNIK_CALLBACK_FIELDS(BRENNIK_COUNT_FIELD)) * sizeof(void*),
              "every callback field is in the list");
#undef BRENNIK_COUNT_FIELD

struct PluginState {
    HMODULE module = nullptr;            // Brennik's own: its directory, its boxes' caption
    ModuleOwner bodyModule;              // "tarvex.dll", from the first GetFilterTable on
    FilterTable* bodyTable = nullptr;    // the body's own table, patched, as given to the host
    bool bodyHadInterposedFlag = false;  // the body's Flags held FlagInterposed already
    BodyCallbacks saved = {};            // the body's own callbacks
    BodyCallbacks hooks = {};            // Brennik's, as the first GetFilterTable put them in
};

// Never destroyed: at the plug-in's unload the loader's lock is held, and a
// FreeLibrary of the body under it may deadlock (see FreeAfterUnload).
extern PluginState& Plugin;

// Host's thread, each time Brennik has control back from the main body (after
// each of its callbacks, and as each hook begins): a callback field of the
// host's table that no longer holds Brennik's hook holds a callback the body
// has put there itself (a filter that picks its code path at init, say). It
// is kept as the body's own, and the hook goes back in its place (or, where
// the body has taken its callback away, the field stays as the body left it
// but for the lifecycle hooks, which always stand). Nothing happens before
// the first GetFilterTable.
void TakeBodysNewCallbacks(FilterTable* table);

// At the plug-in's own unload (the loader's lock is held): frees the module
// from a thread that starts once the lock is released. The module stays
// loaded until the process ends when no thread can be had.
void FreeAfterUnload(HMODULE module);
