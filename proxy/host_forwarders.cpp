#include "proxy/host_forwarders.h"

#include <cstddef>
#include <utility>

#include "proxy/frame_cache_request.h"
#include "proxy/proxy_state.h"
#include "proxy/update_hold.h"

extern "C" void ProxyForward208();

namespace {

// Calls the host's entry at Offset with exactly the caller's arguments. The
// host may have sent an update during its service: once it has returned, an
// update held meanwhile goes to the bodies, unless a step's workers are busy.
template <int Offset, typename Seq>
struct Forwarder;
template <int Offset, std::size_t... I>
struct Forwarder<Offset, std::index_sequence<I...>> {
    static uint32_t BRENNIK_CDECL Call(ServiceWord<I>... args) {
        const uint32_t result = HostEntry<Offset>(Proxy.hostServices)(args...);
        HeldUpdates.DeliverIfIdle();
        return result;
    }
};

// A body's frame-cache request: the host is asked for enough frames for every
// body at once.
uint32_t BRENNIK_CDECL Forward176(uint32_t, uint32_t width, uint32_t height, uint32_t count,
                                  uint32_t flags) {
    const uint32_t result = RequestFrameCache(width, height, static_cast<int32_t>(count), flags);
    HeldUpdates.DeliverIfIdle();
    return result;
}

// The host sees the table of the call it is serving, whatever the caller named.
uint32_t BRENNIK_CDECL Forward180(uint32_t, uint32_t b, uint32_t c) {
    const uint32_t result = HostEntry<Service180Offset>(Proxy.hostServices)(
        reinterpret_cast<uint32_t>(Proxy.callTable), b, c);
    HeldUpdates.DeliverIfIdle();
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

extern "C" constexpr ServiceTableLayout HostForwarders = {
#define BRENNIK_HOST_FORWARDER(offset, argc) EntryFor<offset, argc>(),
    BRENNIK_SERVICE_ENTRIES(BRENNIK_HOST_FORWARDER)
#undef BRENNIK_HOST_FORWARDER
        {}};
