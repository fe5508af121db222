#include "proxy/worker_tables.h"

#include <array>
#include <utility>

#include "base/build_config.h"
#include "proxy/proxy_state.h"
#include "proxy/proxy_table.h"
#include "workers/frame_worker.h"

namespace {

// The eleven entries a worker's body may call, each at its offset; the gaps
// are null entries.
struct WorkerTableLayout {
    void* unused0[5];
    ServiceFn<1> at20;
    void* unused24[17];
    ServiceFn<2> at92;
    void* unused96[1];
    ServiceFn<1> at100;
    void* unused104[2];
    ServiceFn<3> at112;
    void* unused116[3];
    ServiceFn<3> at128;
    void* unused132[3];
    ServiceFn<4> at144;
    void* unused148[5];
    ServiceFn<3> at168;
    void* unused172[1];
    ServiceFn<5> at176;
    ServiceFn<3> at180;
    void* unused184[4];
    ServiceFn<5> at200;
    ServiceFn<3> at204;
    void* unused208[6];
    uint32_t reserved[ServiceTableWords - ServiceEntryCount];
};
static_assert(offsetof(WorkerTableLayout, at20) == 20);
static_assert(offsetof(WorkerTableLayout, at92) == 92);
static_assert(offsetof(WorkerTableLayout, at100) == 100);
static_assert(offsetof(WorkerTableLayout, at112) == 112);
static_assert(offsetof(WorkerTableLayout, at128) == 128);
static_assert(offsetof(WorkerTableLayout, at144) == 144);
static_assert(offsetof(WorkerTableLayout, at168) == 168);
static_assert(offsetof(WorkerTableLayout, at176) == 176);
static_assert(offsetof(WorkerTableLayout, at180) == 180);
static_assert(offsetof(WorkerTableLayout, at200) == 200);
static_assert(offsetof(WorkerTableLayout, at204) == 204);
static_assert(offsetof(WorkerTableLayout, reserved) == 232);
static_assert(sizeof(WorkerTableLayout) == sizeof(HostServiceTable));

// Once its worker's channel has stopped, a copy's body runs only on the host's
// thread (its exit callback), and nobody would answer a request there: the
// call is served right away, as the host's thread serves a carried one. 180
// and 200 name the processing call being served, and there is none: they
// answer as for a copy without an owner.
uint32_t __cdecl Stopped20(uint32_t a) {
    return ProxyServiceTable.at20(a);
}
uint32_t __cdecl Stopped92(uint32_t a, uint32_t b) {
    return ProxyServiceTable.at92(a, b);
}
uint32_t __cdecl Stopped100(uint32_t a) {
    return ProxyServiceTable.at100(a);
}
uint32_t __cdecl Stopped112(uint32_t a, uint32_t b, uint32_t c) {
    return ProxyServiceTable.at112(a, b, c);
}
template <typename... Args>
uint32_t __cdecl NoProcessingCall(Args...) {
    return 0;
}

// A marshalling thunk: hands the call to the body instance of worker Slot,
// read from the slot at every call, which carries it to the host's thread.
template <int Slot, auto Method, auto Stopped, typename... Args>
uint32_t __cdecl WorkerThunk(Args... args) {
    FrameWorker* worker = WorkerSlots[Slot];
    if (!worker->channel.started()) {
        return Stopped(args...);
    }
    return (worker->body.*Method)(args...);
}

uint32_t __cdecl Direct128(uint32_t a, uint32_t b, uint32_t c) {
    return reinterpret_cast<ServiceFn<3>>(SavedHostServices->entries[128 / 4])(a, b, c);
}

// The host must see the table it initialised, not a worker's private copy.
uint32_t __cdecl Direct144(uint32_t, uint32_t b, uint32_t c, uint32_t d) {
    return reinterpret_cast<ServiceFn<4>>(SavedHostServices->entries[144 / 4])(
        reinterpret_cast<uint32_t>(InitFilterTable), b, c, d);
}

// The processing hook asks the host for every worker's frames at once.
uint32_t __cdecl Local176(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {
    return 1;
}

// Runs the caller's function right here, on the worker's thread.
uint32_t __cdecl Local204(uint32_t function, uint32_t b, uint32_t c) {
    reinterpret_cast<ServiceFn<4>>(function)(0, 1, b, c);
    return 1;
}

using B = BodyInstance;
using U = uint32_t;

template <int Slot>
constexpr WorkerTableLayout MakeWorkerTable() {
    return {{},
            &WorkerThunk<Slot, &B::Forward20, &Stopped20, uint32_t>,
            {},
            &WorkerThunk<Slot, &B::Forward92, &Stopped92, uint32_t, uint32_t>,
            {},
            &WorkerThunk<Slot, &B::Forward100, &Stopped100, uint32_t>,
            {},
            &WorkerThunk<Slot, &B::Forward112, &Stopped112, uint32_t, uint32_t, uint32_t>,
            {},
            &Direct128,
            {},
            &Direct144,
            {},
            // 168 travels as a request for 180, carrying only its third argument.
            &WorkerThunk<Slot, &B::Forward180, &NoProcessingCall<U, U, U>, U, U, U>,
            {},
            &Local176,
            &WorkerThunk<Slot, &B::Forward180, &NoProcessingCall<U, U, U>, U, U, U>,
            {},
            &WorkerThunk<Slot, &B::Forward200, &NoProcessingCall<U, U, U, U, U>, U, U, U, U, U>,
            &Local204,
            {},
            {}};
}

template <std::size_t... Slot>
constexpr std::array<WorkerTableLayout, sizeof...(Slot)> MakeWorkerTables(
    std::index_sequence<Slot...>) {
    return {MakeWorkerTable<Slot>()...};
}

constexpr auto WorkerServiceTables = MakeWorkerTables(std::make_index_sequence<MaxWorkerSlots>());

}  // namespace

HostServiceTable* WorkerServiceTableAddress(int slot) {
    return reinterpret_cast<HostServiceTable*>(
        const_cast<WorkerTableLayout*>(&WorkerServiceTables[slot]));
}
