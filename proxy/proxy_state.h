// State shared by the substitute service tables and the hooks; only the host's
// thread writes it, and only while no worker runs body code.
#pragma once

#include <cstdint>

#include "base/host_records.h"

// The host's own service table. Read by the tail jump at 208, so C linkage.
extern "C" HostServiceTable* SavedHostServices;
// The FilterTable of the host's call being served now, or of the latest one
// (init, update or processing): services 176 and 180 go out with it.
extern FilterTable* HostCallTable;
// The FilterTable of the init call; workers' calls of service 144 go out with it.
extern FilterTable* InitFilterTable;
