// The callback the host calls once for every output frame.
#pragma once

#include "shell/host_records.h"

int32_t __cdecl ProcessHook(FilterTable* table, FrameProcInfo* info);

// Runs the body itself on the host's thread for the requested frame.
int32_t RunDirectPath(FilterTable* table, FrameProcInfo* info);
