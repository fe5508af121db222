#include "shell/body_interposition.h"

#include "base/plugin_state.h"
#include "lifecycle/lifecycle_hooks.h"
#include "parallel/process_hook.h"
#include "shell/aux_hooks.h"

namespace {

// A callback the body may leave out: the hook goes in only where the body has
// one, so that a missing callback stays missing for the host.
template <typename Fn>
void InterposeIfPresent(Fn& field, Fn& saved, Fn hook) {
    if (field == hook) {
        // Ours from an earlier life: the body's own is not known any more, so
        // the host is told there is none.
        field = nullptr;
        return;
    }
    if (field != nullptr) {
        saved = field;
        field = hook;
    }
}

// A lifecycle callback: the hook always goes in, and answers for a missing one.
template <typename Fn>
void InterposeAlways(Fn& field, Fn& saved, Fn hook) {
    saved = field != hook ? field : nullptr;
    field = hook;
}

template <typename Fn>
void Restore(Fn& field, Fn saved, Fn hook) {
    if (field == hook) {
        field = saved;
    }
}

}  // namespace

void InterposeHooks(FilterTable* table) {
    InterposeIfPresent(table->ProcessCallback, Plugin.saved.process, &ProcessHook);
    InterposeAlways(table->InitCallback, Plugin.saved.init, &InitHook);
    InterposeAlways(table->ExitCallback, Plugin.saved.exit, &ExitHook);
    InterposeAlways(table->UpdateCallback, Plugin.saved.update, &UpdateHook);
#define BRENNIK_INTERPOSE_AUX(n, offset, argc) \
    InterposeIfPresent(table->AuxCallback##n, Plugin.saved.aux##n, AuxHook##n);
    BRENNIK_AUX_CALLBACKS(BRENNIK_INTERPOSE_AUX)
#undef BRENNIK_INTERPOSE_AUX
    Plugin.bodyHadInterposedFlag = (table->Flags & FlagInterposed) != 0;
    table->Flags |= FlagInterposed;
}

void RestoreBodyCallbacks(FilterTable* table) {
    Restore(table->ProcessCallback, Plugin.saved.process, &ProcessHook);
    Restore(table->InitCallback, Plugin.saved.init, &InitHook);
    Restore(table->ExitCallback, Plugin.saved.exit, &ExitHook);
    Restore(table->UpdateCallback, Plugin.saved.update, &UpdateHook);
#define BRENNIK_RESTORE_AUX(n, offset, argc) \
    Restore(table->AuxCallback##n, Plugin.saved.aux##n, AuxHook##n);
    BRENNIK_AUX_CALLBACKS(BRENNIK_RESTORE_AUX)
#undef BRENNIK_RESTORE_AUX
    if (!Plugin.bodyHadInterposedFlag) {
        table->Flags &= ~FlagInterposed;
    }
}
