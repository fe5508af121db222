// The init, exit and update callbacks as the host sees them: each runs the main
// body's own callback and then does for the workers what that moment needs.
// The host calls each on its own thread; the workers' threads live from the
// init hook to the exit hook.
#pragma once

#include "base/host_records.h"

int32_t BRENNIK_CDECL InitHook(FilterTable* table);
int32_t BRENNIK_CDECL ExitHook(FilterTable* table);
// An update that arrives during a processing call is held (see
// proxy/update_hold.h) and answered 1; any other is delivered at once.
int32_t BRENNIK_CDECL UpdateHook(FilterTable* table, int32_t argument);

// Host's thread. Empties the cache and runs the update of the main body, then
// of every body copy on its worker; answers the main body's result (1 when it
// has no update callback, and then the copies are not told either).
int32_t DeliverUpdate(FilterTable* table, int32_t argument);
