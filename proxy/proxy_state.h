// State shared by the substitute service tables and the hooks; only the host's
// thread writes it, and only while no worker runs body code.
#pragma once

#include <cstdint>

#include "base/host_records.h"

// The host's own service table. Read by the tail jump at 208, so C linkage.
extern "C" HostServiceTable* SavedHostServices;
// The FilterTable of the latest processing call; services 176 and 180 go out with it.
extern FilterTable* ProcessingFilterTable;
// The FilterTable of the init call; workers' calls of service 144 go out with it.
extern FilterTable* InitFilterTable;
// Largest frame-cache count asked of the host so far; only grows.
extern int32_t CacheRequestHigh;
// Set while a processing call or the host's service 180 runs: updates are ignored then.
extern bool UpdateSuppressed;
