// The host's service entries that Brennik passes on, typed: the list of every
// entry's byte offset and number of 32-bit arguments, the names of the
// services Brennik treats by name, the table laid out with each entry typed by
// its argument count, and the one way to fetch a host entry by its offset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "base/calling_convention.h"
#include "base/host_records.h"

// Byte offset in the table and number of 32-bit arguments. -1 marks the entry
// that takes any number and is handed on by a tail jump.
// clang-format off
#define BRENNIK_SERVICE_ENTRIES(X) \
    X(0, 3) X(4, 2) X(8, 2) X(12, 3) X(16, 1) X(20, 1) X(24, 1) X(28, 1) \
    X(32, 3) X(36, 2) X(40, 2) X(44, 3) X(48, 3) X(52, 3) X(56, 4) X(60, 3) \
    X(64, 3) X(68, 3) X(72, 2) X(76, 2) X(80, 2) X(84, 1) X(88, 1) X(92, 2) \
    X(96, 2) X(100, 1) X(104, 5) X(108, 3) X(112, 3) X(116, 3) X(120, 3) X(124, 3) \
    X(128, 3) X(132, 3) X(136, 3) X(140, 3) X(144, 4) X(148, 3) X(152, 3) X(156, 4) \
    X(160, 2) X(164, 1) X(168, 4) X(172, 4) X(176, 5) X(180, 3) X(184, 3) X(188, 2) \
    X(192, 4) X(196, 6) X(200, 5) X(204, 3) X(208, -1) X(212, 1) X(216, 5) X(220, 8) \
    X(224, 9) X(228, 11)
// clang-format on

// The services Brennik does more with than pass them on. The host's interface
// knows its services by offset; where Brennik knows what one does, it says so.
constexpr int Service20Offset = 20;      // carried from a worker to the host's thread
constexpr int Service92Offset = 92;      // carried from a worker to the host's thread
constexpr int Service100Offset = 100;    // carried from a worker to the host's thread
constexpr int Service112Offset = 112;    // carried from a worker to the host's thread
constexpr int Service128Offset = 128;    // called straight from a worker's thread
constexpr int Service144Offset = 144;    // from a worker's thread, with the init call's table
constexpr int Service168Offset = 168;    // carried from a worker as a request for 180
constexpr int CacheRequestOffset = 176;  // the frame-cache request: how many frames to keep
constexpr int Service180Offset = 180;    // the host may call the update callback during it
constexpr int FrameServiceOffset = 200;  // the frame service: a frame's source image and size
constexpr int RunFunctionOffset = 204;   // runs the caller's function
constexpr int AnyWordsOffset = 208;      // any number of arguments, handed on by a tail jump

template <std::size_t I>
using ServiceWord = CallbackWord<I>;

// The type of a service taking Argc 32-bit words.
template <int Argc>
using ServiceFn = WordsFn<uint32_t, Argc>;
using AnyArgsServiceFn = void (*)();

template <int Argc>
struct ServiceSlotType {
    using type = ServiceFn<Argc>;
};
template <>
struct ServiceSlotType<-1> {
    using type = AnyArgsServiceFn;
};

// The number of arguments of the entry at offset, from the list above.
constexpr int ServiceArgCount(int offset) {
#define BRENNIK_SERVICE_ARGC(entryOffset, argc) \
    if (offset == (entryOffset)) {              \
        return argc;                            \
    }
    BRENNIK_SERVICE_ENTRIES(BRENNIK_SERVICE_ARGC)
#undef BRENNIK_SERVICE_ARGC
    return -2;  // no entry: no type can be made for it
}

// The type of the entry at Offset.
template <int Offset>
using ServiceSlotAt = typename ServiceSlotType<ServiceArgCount(Offset)>::type;

// A service table laid out with each entry typed by its argument count, so that
// a whole table can be constant data built at compile time.
struct ServiceTableLayout {
#define BRENNIK_SERVICE_SLOT(offset, argc) typename ServiceSlotType<argc>::type at##offset;
    BRENNIK_SERVICE_ENTRIES(BRENNIK_SERVICE_SLOT)
#undef BRENNIK_SERVICE_SLOT
    uint32_t reserved[ServiceTableWords - ServiceEntryCount];
};

#define BRENNIK_SERVICE_OFFSET(offset, argc) \
    static_assert(offsetof(ServiceTableLayout, at##offset) == (offset));
BRENNIK_SERVICE_ENTRIES(BRENNIK_SERVICE_OFFSET)
#undef BRENNIK_SERVICE_OFFSET
static_assert(sizeof(ServiceTableLayout) == sizeof(HostServiceTable));

// The entry at Offset of a layout (const or not), by its offset rather than
// its member name.
template <int Offset, typename Layout>
constexpr auto& Entry(Layout& table) {
#define BRENNIK_SERVICE_PICK(offset, argc) \
    if constexpr (Offset == (offset)) {    \
        return table.at##offset;           \
    } else
    BRENNIK_SERVICE_ENTRIES(BRENNIK_SERVICE_PICK)
#undef BRENNIK_SERVICE_PICK
    {
        static_assert(Offset != Offset, "no service entry at this offset");
        return table.reserved;
    }
}

// The entry at offset of a table, untyped.
inline ServiceEntry EntryAt(const HostServiceTable* table, int offset) {
    return table->entries[offset / static_cast<int>(sizeof(ServiceEntry))];
}

// The entry at Offset of a table, typed by its argument count: the one way
// Brennik fetches a host's entry to call it.
template <int Offset>
ServiceSlotAt<Offset> HostEntry(const HostServiceTable* table) {
    return reinterpret_cast<ServiceSlotAt<Offset>>(EntryAt(table, Offset));
}
