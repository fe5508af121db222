#include "proxy/worker_tables.h"

#include <array>
#include <cstddef>
#include <iterator>
#include <utility>

#include "base/build_config.h"
#include "base/service_table.h"
#include "proxy/proxy_state.h"
#include "proxy/proxy_table.h"
#include "workers/frame_worker.h"

namespace {

// What an entry of a worker table does:
// Carried: a marshalling thunk hands the call to the body instance of its
//   worker, which carries it to the host's thread (target: the BodyInstance
//   method that forwards it).
// Direct: calls the host's own entry right here, on the worker's thread.
// Local: answered on the worker's thread without the host.
enum class EntryKind { Carried, Direct, Local };

// Once its worker's channel has stopped, a copy's body runs only on the host's
// thread (its exit callback), and nobody would answer a request there: a
// carried call is then served right away.
// Proxy: as the host's thread serves a carried one, through the proxy table.
// Zero: 0, as for a copy without an owner; 180 and 200 name the processing
//   call being served, and there is none.
// None: not a carried entry.
enum class WhenStopped { Proxy, Zero, None };

uint32_t BRENNIK_CDECL Direct128(uint32_t a, uint32_t b, uint32_t c) {
    return HostEntry<Service128Offset>(SavedHostServices)(a, b, c);
}

// The host must see the table it initialised, not a worker's private copy.
uint32_t BRENNIK_CDECL Direct144(uint32_t, uint32_t b, uint32_t c, uint32_t d) {
    return HostEntry<Service144Offset>(SavedHostServices)(
        reinterpret_cast<uint32_t>(InitFilterTable), b, c, d);
}

// The processing hook asks the host for every worker's frames at once.
uint32_t BRENNIK_CDECL Local176(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {
    return 1;
}

// Runs the caller's function right here, on the worker's thread.
uint32_t BRENNIK_CDECL Local204(uint32_t function, uint32_t b, uint32_t c) {
    reinterpret_cast<ServiceFn<4>>(function)(0, 1, b, c);
    return 1;
}

using B = BodyInstance;

// The eleven entries a worker's body may call: offset, kind, target, and what
// a carried one answers once its channel has stopped. Every other entry of a
// worker table is null. Each line names its own offset, so the order of the
// lines means nothing and no entry can land in another's place.
// clang-format off
#define BRENNIK_WORKER_ENTRIES(X)                                  \
    X(Service20Offset,    Carried, &B::Forward20,  Proxy)          \
    X(Service92Offset,    Carried, &B::Forward92,  Proxy)          \
    X(Service100Offset,   Carried, &B::Forward100, Proxy)          \
    X(Service112Offset,   Carried, &B::Forward112, Proxy)          \
    X(Service128Offset,   Direct,  &Direct128,     None)           \
    X(Service144Offset,   Direct,  &Direct144,     None)           \
    /* 168 travels as a request for 180, carrying only its third argument. */ \
    X(Service168Offset,   Carried, &B::Forward180, Zero)           \
    X(CacheRequestOffset, Local,   &Local176,      None)           \
    X(Service180Offset,   Carried, &B::Forward180, Zero)           \
    X(FrameServiceOffset, Carried, &B::Forward200, Zero)           \
    X(RunFunctionOffset,  Local,   &Local204,      None)
// clang-format on

// How many words a BodyInstance forwarding method takes.
template <typename... Args>
constexpr std::size_t ArityOf(uint32_t (B::*)(Args...)) {
    return sizeof...(Args);
}

// Calls the method with the first words of the call, as many as it takes.
template <auto Method, std::size_t... J>
uint32_t CallWithFirst(B& body, const uint32_t* words, std::index_sequence<J...>) {
    return (body.*Method)(words[J]...);
}

// A marshalling thunk with the entry's own argument count: hands the call to
// the body instance of worker Slot, read from the slot at every call.
template <int Slot, int Offset, auto Method, WhenStopped Stopped, typename Words>
struct CarriedThunk;
template <int Slot, int Offset, auto Method, WhenStopped Stopped, std::size_t... I>
struct CarriedThunk<Slot, Offset, Method, Stopped, std::index_sequence<I...>> {
    static uint32_t BRENNIK_CDECL Call(ServiceWord<I>... args) {
        FrameWorker* worker = WorkerSlots[Slot];
        if (!worker->channel.started()) {
            if constexpr (Stopped == WhenStopped::Proxy) {
                return Entry<Offset>(ProxyServiceTable)(args...);
            } else {
                return 0;
            }
        }
        const uint32_t words[] = {args...};
        return CallWithFirst<Method>(worker->body, words,
                                     std::make_index_sequence<ArityOf(Method)>());
    }
};

template <int Slot, int Offset, EntryKind Kind, auto Target, WhenStopped Stopped>
constexpr ServiceSlotAt<Offset> MakeEntry() {
    static_assert((Kind == EntryKind::Carried) == (Stopped != WhenStopped::None),
                  "a carried entry, and only a carried one, says what it answers when stopped");
    if constexpr (Kind == EntryKind::Carried) {
        static_assert(ArityOf(Target) <= ServiceArgCount(Offset),
                      "a carried entry passes on at most the words its caller gave");
        return &CarriedThunk<Slot, Offset, Target, Stopped,
                             std::make_index_sequence<ServiceArgCount(Offset)>>::Call;
    } else {
        // A direct or local entry is a function of exactly the entry's type.
        return Target;
    }
}

template <int Slot>
constexpr ServiceTableLayout MakeWorkerTable() {
    ServiceTableLayout table{};
#define BRENNIK_WORKER_ENTRY(offset, kind, target, stopped) \
    Entry<offset>(table) = MakeEntry<Slot, offset, EntryKind::kind, target, WhenStopped::stopped>();
    BRENNIK_WORKER_ENTRIES(BRENNIK_WORKER_ENTRY)
#undef BRENNIK_WORKER_ENTRY
    return table;
}

template <std::size_t... Slot>
constexpr std::array<ServiceTableLayout, sizeof...(Slot)> MakeWorkerTables(
    std::index_sequence<Slot...>) {
    return {MakeWorkerTable<Slot>()...};
}

constexpr auto WorkerServiceTables = MakeWorkerTables(std::make_index_sequence<MaxWorkerSlots>());

// Eleven entries filled, and no two lines of the list on one offset (the
// later would silently replace the earlier).
#define BRENNIK_WORKER_OFFSET(offset, kind, target, stopped) offset,
constexpr int ListedOffsets[] = {BRENNIK_WORKER_ENTRIES(BRENNIK_WORKER_OFFSET)};
#undef BRENNIK_WORKER_OFFSET
constexpr bool OffsetsDistinct() {
    for (const int a : ListedOffsets) {
        int seen = 0;
        for (const int b : ListedOffsets) {
            seen += a == b ? 1 : 0;
        }
        if (seen != 1) {
            return false;
        }
    }
    return true;
}
static_assert(std::size(ListedOffsets) == 11);
static_assert(OffsetsDistinct(), "two entries of the worker list name one offset");

}  // namespace

HostServiceTable* WorkerServiceTableAddress(int slot) {
    return reinterpret_cast<HostServiceTable*>(
        const_cast<ServiceTableLayout*>(&WorkerServiceTables[slot]));
}
