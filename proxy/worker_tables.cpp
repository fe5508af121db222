// The eight worker tables: every entry of table k is a stub of two
// instructions that names slot k and the entry's offset and jumps to one
// common stub, which hands the call to ServeWorkerTableCall.
//
// An entry's stub, WorkerThunk_<slot>_<offset>. Stack on entry:
//   [esp]      return address into the body
//   [esp + 4]  the body's first argument, then the rest, as many as it pushed
//     movl $(slot << 16 | offset), %eax   eax is free under cdecl
//     jmp  WorkerThunkCommon              the stack is untouched
//
// WorkerThunkCommon. Stack on entry as above, eax the tag:
//     leal 4(%esp), %edx                  edx: where the body's arguments lie
//     pushl %edx
//     pushl %eax
//     call ServeWorkerTableCall           cdecl (tag, args); result in eax
//     addl $8, %esp
//     ret                                 the body removes its own arguments
// Nothing is read beyond the words the entry takes (208: AnyWordsCarried), and
// the stubs keep every register cdecl asks a callee to keep.
#include "proxy/worker_tables.h"

#include <type_traits>

#include "base/build_config.h"
#include "base/service_table.h"
#include "proxy/worker_calls.h"

// The stubs are named by slot and offset, slots 0 to 7.
static_assert(MaxWorkerSlots == 8);
#define BRENNIK_FOR_EACH_SLOT(X, offset) \
    X(0, offset)                         \
    X(1, offset) X(2, offset) X(3, offset) X(4, offset) X(5, offset) X(6, offset) X(7, offset)

#define BRENNIK_STUB_TEXT(slot, offset)     \
    "_WorkerThunk_" #slot "_" #offset       \
    ":\n"                                   \
    "    movl $(" #slot " << 16 | " #offset \
    "), %eax\n"                             \
    "    jmp _WorkerThunkCommon\n"
#define BRENNIK_ENTRY_STUBS_TEXT(offset, argc) BRENNIK_FOR_EACH_SLOT(BRENNIK_STUB_TEXT, offset)

// The tag the stubs build ("slot << 16 | offset") must be the one the
// dispatcher reads.
static_assert(TagSlot(7u << 16 | 228u) == 7 && TagOffset(7u << 16 | 228u) == 228);

__asm__(
    ".text\n"
    ".globl _WorkerThunkCommon\n"
    "_WorkerThunkCommon:\n"
    "    leal 4(%esp), %edx\n"
    "    pushl %edx\n"
    "    pushl %eax\n"
    "    call _ServeWorkerTableCall\n"
    "    addl $8, %esp\n"
    "    ret\n" BRENNIK_SERVICE_ENTRIES(BRENNIK_ENTRY_STUBS_TEXT));

#undef BRENNIK_ENTRY_STUBS_TEXT
#undef BRENNIK_STUB_TEXT

namespace {

// The stubs, declared with their entry's own function type.
template <int Offset>
using StubFunction = std::remove_pointer_t<ServiceSlotAt<Offset>>;

}  // namespace

#define BRENNIK_DECLARE_STUB(slot, offset) \
    extern "C" StubFunction<offset> WorkerThunk_##slot##_##offset;
#define BRENNIK_DECLARE_ENTRY_STUBS(offset, argc) \
    BRENNIK_FOR_EACH_SLOT(BRENNIK_DECLARE_STUB, offset)
BRENNIK_SERVICE_ENTRIES(BRENNIK_DECLARE_ENTRY_STUBS)
#undef BRENNIK_DECLARE_ENTRY_STUBS
#undef BRENNIK_DECLARE_STUB

namespace {

// The stubs of one entry, by slot.
template <int Offset>
struct EntryStubs;
#define BRENNIK_STUB_ADDRESS(slot, offset) &WorkerThunk_##slot##_##offset,
#define BRENNIK_ENTRY_STUB_LIST(offset, argc)                             \
    template <>                                                           \
    struct EntryStubs<offset> {                                           \
        static constexpr ServiceSlotAt<offset> bySlot[MaxWorkerSlots] = { \
            BRENNIK_FOR_EACH_SLOT(BRENNIK_STUB_ADDRESS, offset)};         \
    };
BRENNIK_SERVICE_ENTRIES(BRENNIK_ENTRY_STUB_LIST)
#undef BRENNIK_ENTRY_STUB_LIST
#undef BRENNIK_STUB_ADDRESS

template <int Slot>
constexpr ServiceTableLayout MakeWorkerTable() {
    ServiceTableLayout table{};
#define BRENNIK_WORKER_ENTRY(offset, argc) Entry<offset>(table) = EntryStubs<offset>::bySlot[Slot];
    BRENNIK_SERVICE_ENTRIES(BRENNIK_WORKER_ENTRY)
#undef BRENNIK_WORKER_ENTRY
    return table;
}

constexpr ServiceTableLayout WorkerServiceTables[MaxWorkerSlots] = {
    MakeWorkerTable<0>(), MakeWorkerTable<1>(), MakeWorkerTable<2>(), MakeWorkerTable<3>(),
    MakeWorkerTable<4>(), MakeWorkerTable<5>(), MakeWorkerTable<6>(), MakeWorkerTable<7>()};

}  // namespace

#undef BRENNIK_FOR_EACH_SLOT

HostServiceTable* WorkerServiceTableAddress(int slot) {
    return reinterpret_cast<HostServiceTable*>(
        const_cast<ServiceTableLayout*>(&WorkerServiceTables[slot]));
}
