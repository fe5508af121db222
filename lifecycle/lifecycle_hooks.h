// The init, exit and update callbacks as the host sees them: each runs the main
// body's own callback and then does for the workers what that moment needs.
// The host calls each on its own thread; the workers' threads live from the
// init hook to the exit hook.
#pragma once

#include "base/host_records.h"

int32_t BRENNIK_CDECL InitHook(FilterTable* table);
int32_t BRENNIK_CDECL ExitHook(FilterTable* table);
int32_t BRENNIK_CDECL UpdateHook(FilterTable* table, int32_t argument);
