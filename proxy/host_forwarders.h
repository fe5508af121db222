// The host's side of the proxy table: for each of the 58 entries, a function
// that calls the host's own entry at the same offset with exactly the
// caller's words (two of them with substitutions of their own), on the thread
// it is called on. The proxy table's stubs lead here from every thread but a
// worker's (proxy/proxy_table.h).
#pragma once

#include "base/service_table.h"

// Constant data, complete before the module first runs. C linkage: the proxy
// table's common stub reads it by its assembler name.
extern "C" const ServiceTableLayout HostForwarders;
