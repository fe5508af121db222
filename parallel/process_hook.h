// The callback the host calls once for every output frame, on its own thread.
#pragma once

#include "base/host_records.h"

int32_t BRENNIK_CDECL ProcessHook(FilterTable* table, FrameProcInfo* info);
