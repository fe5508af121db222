#include "proxy/proxy_table.h"

#include <cstddef>
#include <utility>

#include "proxy/proxy_state.h"

extern "C" void ProxyForward208();

namespace {

// Calls the host's entry at Offset with exactly the caller's arguments.
template <int Offset, typename Seq>
struct Forwarder;
template <int Offset, std::size_t... I>
struct Forwarder<Offset, std::index_sequence<I...>> {
    static uint32_t BRENNIK_CDECL Call(ServiceWord<I>... args) {
        return HostEntry<Offset>(SavedHostServices)(args...);
    }
};

// The frame-cache request goes to the host only when it asks for more frames
// than any request before it; the mark is raised before the host answers.
uint32_t BRENNIK_CDECL Forward176(uint32_t, uint32_t maxWidth, uint32_t maxHeight, uint32_t count,
                                  uint32_t extra) {
    const int32_t requested = static_cast<int32_t>(count);
    if (CacheRequestHigh >= requested) {
        return 1;
    }
    CacheRequestHigh = requested;
    return HostEntry<CacheRequestOffset>(SavedHostServices)(
        reinterpret_cast<uint32_t>(ProcessingFilterTable), maxWidth, maxHeight, count, extra);
}

// While the host's service 180 runs, the host may call the update callback;
// that call must not disturb the processing call in progress.
uint32_t BRENNIK_CDECL Forward180(uint32_t, uint32_t b, uint32_t c) {
    UpdateSuppressed = true;
    const uint32_t result = HostEntry<Service180Offset>(SavedHostServices)(
        reinterpret_cast<uint32_t>(ProcessingFilterTable), b, c);
    UpdateSuppressed = false;
    return result;
}

template <int Offset, int Argc>
constexpr typename ServiceSlotType<Argc>::type EntryFor() {
    return &Forwarder<Offset, std::make_index_sequence<Argc>>::Call;
}
template <>
constexpr ServiceFn<5> EntryFor<CacheRequestOffset, 5>() {
    return &Forward176;
}
template <>
constexpr ServiceFn<3> EntryFor<Service180Offset, 3>() {
    return &Forward180;
}
template <>
constexpr AnyArgsServiceFn EntryFor<AnyWordsOffset, -1>() {
    return &ProxyForward208;
}

}  // namespace

constexpr ServiceTableLayout ProxyServiceTable = {
#define BRENNIK_PROXY_ENTRY(offset, argc) EntryFor<offset, argc>(),
    BRENNIK_SERVICE_ENTRIES(BRENNIK_PROXY_ENTRY)
#undef BRENNIK_PROXY_ENTRY
        {}};
