// The seven further callbacks, set in the allaux variant only: each records
// its arguments and answers AuxResult of them.
#include <windows.h>

#include <initializer_list>

#include "body_internal.h"

namespace tarvex {
namespace {

int32_t Record(int which, std::initializer_list<uint32_t> args) {
    ProbeCall& c = Probe.aux[which - 1];
    ++c.calls;
    if (InterlockedCompareExchange(reinterpret_cast<LONG*>(&Probe.insideProcess), 0, 0) != 0) {
        ++c.callsWhileProcessing;
    }
    c.threadId = GetCurrentThreadId();
    int n = 0;
    for (uint32_t a : args) {
        c.args[n++] = a;
    }
    c.result = AuxResult(which, c.args, n);
    return c.result;
}

}  // namespace

int32_t __cdecl Aux1(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e, uint32_t f) {
    return Record(1, {a, b, c, d, e, f});
}
int32_t __cdecl Aux2(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    return Record(2, {a, b, c, d});
}
int32_t __cdecl Aux3(uint32_t a, uint32_t b) {
    return Record(3, {a, b});
}
int32_t __cdecl Aux4(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e, uint32_t f,
                     uint32_t g) {
    return Record(4, {a, b, c, d, e, f, g});
}
int32_t __cdecl Aux5(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    return Record(5, {a, b, c, d});
}
int32_t __cdecl Aux6(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    return Record(6, {a, b, c, d});
}
int32_t __cdecl Aux7(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e) {
    return Record(7, {a, b, c, d, e});
}

}  // namespace tarvex
