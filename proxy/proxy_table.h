// The substitute service table that the main body sees during processing calls
// (and during its init and update callbacks): each of the 58 entries calls the
// host's own entry at the same offset.
#pragma once

#include <cstdint>

#include "base/host_records.h"
#include "base/service_table.h"

// Constant data, complete before the module first runs. Its entries are
// called on the host's thread: by the main body, by the processing hook and
// by the answers to the workers' calls.
extern const ServiceTableLayout ProxyServiceTable;

// The table as the body sees it through FilterTable::HostServices.
inline HostServiceTable* ProxyServiceTableAddress() {
    return reinterpret_cast<HostServiceTable*>(const_cast<ServiceTableLayout*>(&ProxyServiceTable));
}

// Host's thread. Calls the proxy's entry at offset with the first
// CallWords(offset) words: a call a body made elsewhere, made here.
uint32_t CallProxyEntry(int offset, const uint32_t* words);
