#include "shell/aux_hooks.h"

#include <cstddef>
#include <utility>

#include "base/plugin_state.h"
#include "parallel/worker_traffic.h"
#include "proxy/update_hold.h"

namespace {

// Calls the saved callback with the same arguments, or answers 1 for a missing
// one. The saved pointer is read at every call; a callback the body has put
// into its table meanwhile (in this very callback, say) is taken as its own.
// The main body never runs on two threads at once: while its worker computes
// a frame ahead, the callback waits for that frame (and what the workers ask
// meanwhile is answered, what they asked while the host was away first).
template <auto Saved, typename Words>
struct PassThrough;
template <auto Saved, std::size_t... I>
struct PassThrough<Saved, std::index_sequence<I...>> {
    static int32_t BRENNIK_CDECL Hook(CallbackWord<I>... args) {
        TakeBodysNewCallbacks(Plugin.bodyTable);
        const auto callback = Plugin.saved.*Saved;
        if (callback == nullptr) {
            return 1;
        }
        HostCallInProgress call;
        HandleWaitingMessages();
        AwaitMainBodyFree();
        const int32_t result = callback(args...);
        TakeBodysNewCallbacks(Plugin.bodyTable);
        EndOfHostCall();
        if (HeldUpdates.AnyHeld()) {
            DrainWorkers();
        }
        return result;
    }
};

}  // namespace

#define BRENNIK_AUX_HOOK(n, offset, argc) \
    const AuxCallback##n##Fn AuxHook##n = \
        &PassThrough<&BodyCallbacks::aux##n, std::make_index_sequence<argc>>::Hook;
BRENNIK_AUX_CALLBACKS(BRENNIK_AUX_HOOK)
#undef BRENNIK_AUX_HOOK
