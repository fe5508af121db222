// The host services the body calls on request, with arguments a test can
// recognise and results that show where they are meant to.
#include <windows.h>

#include "body_internal.h"

namespace tarvex {
namespace {

using U = uint32_t;
using Call1 = int32_t(__cdecl*)(U);
using Call2 = int32_t(__cdecl*)(U, U);
using Call3 = int32_t(__cdecl*)(U, U, U);
using Call4 = int32_t(__cdecl*)(U, U, U, U);
using Call5 = int32_t(__cdecl*)(U, U, U, U, U);

// Handed to service 204 below. It reports through the probe alone: calls adds up, while the
// thread, arguments and result are those of the latest call.
int32_t __cdecl Callback204(U a0, U a1, U a2, U a3) {
    ProbeCall& c = Probe.callback204;
    ++c.calls;
    c.threadId = GetCurrentThreadId();
    c.args[0] = a0;
    c.args[1] = a1;
    c.args[2] = a2;
    c.args[3] = a3;
    c.result = Callback204Result(a0, a1, a2, a3);
    return c.result;
}

U Addr(const void* p) {
    return static_cast<U>(reinterpret_cast<uintptr_t>(p));
}

// FNV-1a over the four bytes of each word, lowest byte first. The order of Add calls matters, so
// services must be visited in a fixed order for equal answers to give equal hashes.
struct Mixer {
    uint32_t hash = 0x811C9DC5u;
    void Add(uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            hash = (hash ^ ((v >> (8 * i)) & 0xFF)) * 16777619u;
        }
    }
};

// Which services change the output rather than only the probe.
constexpr uint32_t MixedServices =
    Service20 | Service92 | Service100 | Service112 | Service128 | Service144 | Service200;

}  // namespace

uint32_t CallServices(FilterTable* table, HostServiceTable* services, uint32_t mask, uint32_t base,
                      uint32_t seed, uint32_t hostHandle, ProbeServices& record) {
    record = ProbeServices{};
    Mixer mix;
    if (mask == 0) {
        return mix.hash;
    }
    const U b = base + seed;
    const U t = Addr(table);
    for (int i = 0; i < ServiceKinds; ++i) {
        const uint32_t bit = 1u << i;
        if ((mask & bit) == 0) {
            continue;
        }
        void* entry = services->entries[ServiceOffsets[i] / 4];
        if (entry == nullptr) {
            record.missingMask |= bit;
            mix.Add(0xDEAD0000u | bit);
            continue;
        }
        int32_t r = 0;
        switch (ServiceOffsets[i]) {
            case 20:
            case 100:
                r = reinterpret_cast<Call1>(entry)(b);
                break;
            case 92:
                r = reinterpret_cast<Call2>(entry)(b, b + 1);
                break;
            case 112:
            case 128:
                r = reinterpret_cast<Call3>(entry)(b, b + 1, b + 2);
                break;
            case 144:
                r = reinterpret_cast<Call4>(entry)(t, b, b + 1, b + 2);
                break;
            case 168:
                r = reinterpret_cast<Call4>(entry)(b, b + 1, b + 2, b + 3);
                break;
            case 176:
                r = reinterpret_cast<Call5>(entry)(t, b, b + 1, b + 2, b + 3);
                break;
            case 180:
                r = reinterpret_cast<Call3>(entry)(t, hostHandle, b);
                break;
            case 200: {
                int32_t w = 0;
                int32_t h = 0;
                r = reinterpret_cast<Call5>(entry)(t, hostHandle, seed, Addr(&w), Addr(&h));
                record.width200 = w;
                record.height200 = h;
                mix.Add(static_cast<U>(w));
                mix.Add(static_cast<U>(h));
                const auto* frame = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(r));
                if (frame != nullptr) {
                    mix.Add(frame[0] | frame[1] << 8 | frame[2] << 16 | U{frame[3]} << 24);
                } else {
                    mix.Add(0xF00D0000u);
                }
                break;
            }
            case 204:
                r = reinterpret_cast<Call3>(entry)(Addr(reinterpret_cast<void*>(Callback204)), b,
                                                   b + 1);
                break;
        }
        record.calledMask |= bit;
        record.results[i] = r;
        if ((bit & MixedServices) != 0 && bit != Service200) {
            mix.Add(static_cast<U>(r));
        }
    }
    return mix.hash;
}

}  // namespace tarvex
