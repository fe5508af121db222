#include "shell/body_interposition.h"

#include <windows.h>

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

// A loaded module's headers are mapped with it and name the size of its image.
bool InImage(HMODULE module, const void* address) {
    if (module == nullptr) {
        return false;
    }
    const auto* base = reinterpret_cast<const uint8_t*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    const auto* code = static_cast<const uint8_t*>(address);
    return code >= base && code < base + headers->OptionalHeader.SizeOfImage;
}

template <typename Fn>
bool Foreign(Fn field) {
    const void* code = reinterpret_cast<const void*>(field);
    return field != nullptr && !InImage(Plugin.body.get(), code) && !InImage(Plugin.module, code);
}

template <typename Fn>
void Restore(Fn& field, Fn saved, Fn hook) {
    if (field == hook) {
        field = saved;
    }
}

}  // namespace

bool HeldByAnotherPlugin(const FilterTable& table) {
    bool foreign = Foreign(table.ProcessCallback) || Foreign(table.InitCallback) ||
                   Foreign(table.ExitCallback) || Foreign(table.UpdateCallback);
#define BRENNIK_FOREIGN_AUX(n, offset, argc) foreign = foreign || Foreign(table.AuxCallback##n);
    BRENNIK_AUX_CALLBACKS(BRENNIK_FOREIGN_AUX)
#undef BRENNIK_FOREIGN_AUX
    return foreign;
}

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
