// The callback the host calls once for every output frame.
#pragma once

#include "base/host_records.h"

int32_t __cdecl ProcessHook(FilterTable* table, FrameProcInfo* info);
