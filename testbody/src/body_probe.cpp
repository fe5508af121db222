// The module's probe and its two exports.
#include <windows.h>

#include <cstring>

#include "body_internal.h"

namespace tarvex {

BodyProbe Probe;

namespace {

void Identify() {
    HMODULE self = nullptr;
    // Any address inside the module identifies it, here that of Probe. The unchanged reference
    // count means that asking does not keep the module loaded.
    GetModuleHandleExA(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCSTR>(&Probe), &self);
    Probe.module = self;
    Probe.staticTable = &OwnTable;
}

}  // namespace
}  // namespace tarvex

extern "C" tarvex::BodyProbe* __cdecl GetBodyProbe() {
    if (tarvex::Probe.module == nullptr) {
        tarvex::Identify();
    }
    return &tarvex::Probe;
}

extern "C" void __cdecl ResetBodyProbe() {
    std::memset(&tarvex::Probe, 0, sizeof tarvex::Probe);
    // The wipe also clears module and staticTable, so they are filled in again at once.
    tarvex::Identify();
}
