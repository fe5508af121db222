#include "shell/aux_hooks.h"

#include "base/plugin_state.h"

namespace {

// Calls the saved callback with the same arguments, or answers 1 for a missing one.
template <typename... Args>
int32_t PassThrough(int32_t(__cdecl* saved)(Args...), Args... args) {
    return saved != nullptr ? saved(args...) : 1;
}

}  // namespace

int32_t __cdecl AuxHook1(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e, uint32_t f) {
    return PassThrough(SavedAuxCallback1, a, b, c, d, e, f);
}

int32_t __cdecl AuxHook2(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    return PassThrough(SavedAuxCallback2, a, b, c, d);
}

int32_t __cdecl AuxHook3(uint32_t a, uint32_t b) {
    return PassThrough(SavedAuxCallback3, a, b);
}

int32_t __cdecl AuxHook4(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e, uint32_t f,
                         uint32_t g) {
    return PassThrough(SavedAuxCallback4, a, b, c, d, e, f, g);
}

int32_t __cdecl AuxHook5(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    return PassThrough(SavedAuxCallback5, a, b, c, d);
}

int32_t __cdecl AuxHook6(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    return PassThrough(SavedAuxCallback6, a, b, c, d);
}

int32_t __cdecl AuxHook7(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e) {
    return PassThrough(SavedAuxCallback7, a, b, c, d, e);
}
