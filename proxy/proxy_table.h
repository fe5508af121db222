// The substitute service table that the main body sees during processing calls:
// each of the 58 entries calls the host's own entry at the same offset.
#pragma once

#include "base/host_records.h"
#include "base/service_table.h"

// Constant data, complete before the module first runs. Its entries are
// called on the host's thread: by the main body during a processing call, by
// the processing hook and by the answers to the workers' requests.
extern const ServiceTableLayout ProxyServiceTable;

// The table as the body sees it through FilterTable::HostServices.
inline HostServiceTable* ProxyServiceTableAddress() {
    return reinterpret_cast<HostServiceTable*>(const_cast<ServiceTableLayout*>(&ProxyServiceTable));
}
