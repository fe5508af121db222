// The substitute service table that the main body sees during processing calls
// and during its init and update callbacks. A body may keep it and call it
// later from anywhere: each of its 58 entries is a stub that sends a call made
// on one of Brennik's worker threads the way of that worker's own table
// (answered there, or carried to the host's thread), and any other call to
// the host forwarder of its offset (proxy/host_forwarders.h), which calls the
// host's own entry.
#pragma once

#include <cstdint>

#include "base/host_records.h"
#include "base/service_table.h"

// Constant data, complete before the module first runs.
extern const ServiceTableLayout ProxyServiceTable;

// The table as the body sees it through FilterTable::HostServices.
inline HostServiceTable* ProxyServiceTableAddress() {
    return reinterpret_cast<HostServiceTable*>(const_cast<ServiceTableLayout*>(&ProxyServiceTable));
}

// Host's thread. Calls the proxy's entry at offset with the first
// CallWords(offset) words: a call a body made elsewhere, made here.
uint32_t CallProxyEntry(int offset, const uint32_t* words);
