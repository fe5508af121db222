#include "shell/aux_hooks.h"

#include <cstddef>
#include <utility>

#include "base/plugin_state.h"

namespace {

// Calls the saved callback with the same arguments, or answers 1 for a missing
// one. The saved pointer is read at every call.
template <auto Saved, typename Words>
struct PassThrough;
template <auto Saved, std::size_t... I>
struct PassThrough<Saved, std::index_sequence<I...>> {
    static int32_t BRENNIK_CDECL Hook(CallbackWord<I>... args) {
        const auto callback = Plugin.saved.*Saved;
        return callback != nullptr ? callback(args...) : 1;
    }
};

}  // namespace

#define BRENNIK_AUX_HOOK(n, offset, argc) \
    const AuxCallback##n##Fn AuxHook##n = \
        &PassThrough<&BodyCallbacks::aux##n, std::make_index_sequence<argc>>::Hook;
BRENNIK_AUX_CALLBACKS(BRENNIK_AUX_HOOK)
#undef BRENNIK_AUX_HOOK
