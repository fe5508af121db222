#include "proxy/proxy_table.h"

#include "proxy/proxy_state.h"

extern "C" void ProxyForward208();

namespace {

// Calls the host's entry at Offset with exactly the caller's arguments.
template <int Offset, typename Seq>
struct Forwarder;
template <int Offset, std::size_t... I>
struct Forwarder<Offset, std::index_sequence<I...>> {
    static uint32_t __cdecl Call(ServiceWord<I>... args) {
        const auto host = reinterpret_cast<ServiceFn<sizeof...(I)>>(
            SavedHostServices->entries[Offset / sizeof(ServiceEntry)]);
        return host(args...);
    }
};

// The frame-cache request goes to the host only when it asks for more frames
// than any request before it; the mark is raised before the host answers.
uint32_t __cdecl Forward176(uint32_t, uint32_t maxWidth, uint32_t maxHeight, uint32_t count,
                            uint32_t extra) {
    const int32_t requested = static_cast<int32_t>(count);
    if (CacheRequestHigh >= requested) {
        return 1;
    }
    CacheRequestHigh = requested;
    const auto host = reinterpret_cast<ServiceFn<5>>(SavedHostServices->entries[176 / 4]);
    return host(reinterpret_cast<uint32_t>(ProcessingFilterTable), maxWidth, maxHeight, count,
                extra);
}

// While the host's service 180 runs, the host may call the update callback;
// that call must not disturb the processing call in progress.
uint32_t __cdecl Forward180(uint32_t, uint32_t b, uint32_t c) {
    UpdateSuppressed = true;
    const auto host = reinterpret_cast<ServiceFn<3>>(SavedHostServices->entries[180 / 4]);
    const uint32_t result = host(reinterpret_cast<uint32_t>(ProcessingFilterTable), b, c);
    UpdateSuppressed = false;
    return result;
}

template <int Offset, int Argc>
constexpr typename ServiceSlotType<Argc>::type EntryFor() {
    return &Forwarder<Offset, std::make_index_sequence<Argc>>::Call;
}
template <>
constexpr ServiceFn<5> EntryFor<176, 5>() {
    return &Forward176;
}
template <>
constexpr ServiceFn<3> EntryFor<180, 3>() {
    return &Forward180;
}
template <>
constexpr AnyArgsServiceFn EntryFor<208, -1>() {
    return &ProxyForward208;
}

}  // namespace

constexpr ProxyTableLayout ProxyServiceTable = {
#define BRENNIK_PROXY_ENTRY(offset, argc) EntryFor<offset, argc>(),
    BRENNIK_SERVICE_ENTRIES(BRENNIK_PROXY_ENTRY)
#undef BRENNIK_PROXY_ENTRY
        {}};
