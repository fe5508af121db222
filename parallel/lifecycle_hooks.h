// The init, exit and update callbacks as the host sees them: each runs the main
// body's own callback and then does for the workers what that moment needs.
#pragma once

#include "shell/host_records.h"

int32_t __cdecl InitHook(FilterTable* table);
int32_t __cdecl ExitHook(FilterTable* table);
int32_t __cdecl UpdateHook(FilterTable* table, int32_t argument);

// After the exit hook the body module is freed and the workers are deleted: a
// later init, update or processing call would run the body's freed code, so
// it ends the process clearly instead.
void RequireNotExited();
