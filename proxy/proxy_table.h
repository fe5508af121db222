// The substitute service table that the main body sees during processing calls:
// each of the 58 entries calls the host's own entry at the same offset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "base/host_records.h"
#include "proxy/service_offsets.h"

template <std::size_t>
using ServiceWord = uint32_t;

// The type of a service taking Argc 32-bit words.
template <typename Seq>
struct ServiceFnOf;
template <std::size_t... I>
struct ServiceFnOf<std::index_sequence<I...>> {
    using type = uint32_t(__cdecl*)(ServiceWord<I>...);
};
template <int Argc>
using ServiceFn = typename ServiceFnOf<std::make_index_sequence<Argc>>::type;
using AnyArgsServiceFn = void (*)();

template <int Argc>
struct ServiceSlotType {
    using type = ServiceFn<Argc>;
};
template <>
struct ServiceSlotType<-1> {
    using type = AnyArgsServiceFn;
};

// The table laid out with each entry typed by its argument count, so that the
// whole table is constant data built at compile time.
struct ProxyTableLayout {
#define BRENNIK_PROXY_SLOT(offset, argc) typename ServiceSlotType<argc>::type at##offset;
    BRENNIK_SERVICE_ENTRIES(BRENNIK_PROXY_SLOT)
#undef BRENNIK_PROXY_SLOT
    uint32_t reserved[ServiceTableWords - ServiceEntryCount];
};

#define BRENNIK_PROXY_OFFSET(offset, argc) \
    static_assert(offsetof(ProxyTableLayout, at##offset) == (offset));
BRENNIK_SERVICE_ENTRIES(BRENNIK_PROXY_OFFSET)
#undef BRENNIK_PROXY_OFFSET
static_assert(sizeof(ProxyTableLayout) == sizeof(HostServiceTable));

extern const ProxyTableLayout ProxyServiceTable;

// The table as the body sees it through FilterTable::HostServices.
inline HostServiceTable* ProxyServiceTableAddress() {
    return reinterpret_cast<HostServiceTable*>(const_cast<ProxyTableLayout*>(&ProxyServiceTable));
}
