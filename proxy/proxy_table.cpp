// The proxy table's entries: a stub of two instructions per entry, which
// names the entry's offset and jumps to one common stub.
//
// An entry's stub, ProxyEntry_<offset>. Stack on entry:
//   [esp]      return address into the body
//   [esp + 4]  the body's first argument, then the rest, as many as it pushed
//     movl $offset, %eax                  eax is free under cdecl
//     jmp  ProxyEntryCommon               the stack is untouched
//
// ProxyEntryCommon. Stack on entry as above, eax the offset; eax, ecx and edx
// are free under cdecl (the call below may change them):
//     pushl %eax                          keeps the offset over the call
//     call  _WorkerSlotOfThisThreadForStub   the slot, or -1 off the workers' threads
//     popl  %ecx                          ecx: the offset; the stack is as on entry
//     testl %eax, %eax
//     js    1f
//     shll  $16, %eax                     a worker's thread: the tag of the
//     orl   %ecx, %eax                    worker tables' stubs, and their
//     jmp   _WorkerThunkCommon            common stub
//  1: jmp   *_HostForwarders(%ecx)        any other: the host forwarder of the offset
// The forwarder or the worker tables' stub then runs on exactly the stack the
// body left and returns straight to it.
#include "proxy/proxy_table.h"

#include <type_traits>

#include "base/calling_convention.h"
#include "base/service_call.h"
#include "proxy/host_forwarders.h"
#include "workers/frame_worker.h"

// The stub finds each forwarder at its offset in the host forwarders' table;
// the tag it builds for a worker's thread is the worker tables' own
// (slot << 16 | offset, proxy/worker_tables.cpp).
static_assert(sizeof(ServiceTableLayout) == sizeof(HostServiceTable));

// The assembler name of the C++ function the common stub calls.
extern "C" int BRENNIK_CDECL WorkerSlotOfThisThreadForStub() {
    return WorkerSlotOfThisThread();
}

#define BRENNIK_PROXY_STUB_TEXT(offset, argc) \
    "_ProxyEntry_" #offset                    \
    ":\n"                                     \
    "    movl $" #offset                      \
    ", %eax\n"                                \
    "    jmp _ProxyEntryCommon\n"

__asm__(
    ".text\n"
    "_ProxyEntryCommon:\n"
    "    pushl %eax\n"
    "    call _WorkerSlotOfThisThreadForStub\n"
    "    popl %ecx\n"
    "    testl %eax, %eax\n"
    "    js 1f\n"
    "    shll $16, %eax\n"
    "    orl %ecx, %eax\n"
    "    jmp _WorkerThunkCommon\n"
    "1:\n"
    "    jmp *_HostForwarders(%ecx)\n" BRENNIK_SERVICE_ENTRIES(BRENNIK_PROXY_STUB_TEXT));

#undef BRENNIK_PROXY_STUB_TEXT

namespace {

// The stubs, declared with their entry's own function type.
template <int Offset>
using StubFunction = std::remove_pointer_t<ServiceSlotAt<Offset>>;

}  // namespace

#define BRENNIK_DECLARE_PROXY_STUB(offset, argc) \
    extern "C" StubFunction<offset> ProxyEntry_##offset;
BRENNIK_SERVICE_ENTRIES(BRENNIK_DECLARE_PROXY_STUB)
#undef BRENNIK_DECLARE_PROXY_STUB

constexpr ServiceTableLayout ProxyServiceTable = {
#define BRENNIK_PROXY_ENTRY(offset, argc) &ProxyEntry_##offset,
    BRENNIK_SERVICE_ENTRIES(BRENNIK_PROXY_ENTRY)
#undef BRENNIK_PROXY_ENTRY
        {}};

uint32_t CallProxyEntry(int offset, const uint32_t* words) {
    return CallServiceEntry(EntryAt(ProxyServiceTableAddress(), offset), offset, words);
}
