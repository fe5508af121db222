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
    return field != nullptr && !InImage(Plugin.bodyModule.get(), code) && !InImage(Plugin.module, code);
}

template <typename Fn>
void Restore(Fn& field, Fn saved, Fn hook) {
    if (field == hook) {
        field = saved;
    }
}

}  // namespace

bool HeldByAnotherPlugin(const FilterTable& table) {
    bool foreign = false;
#define BRENNIK_FOREIGN(field, member, always) foreign = foreign || Foreign(table.field);
    BRENNIK_CALLBACK_FIELDS(BRENNIK_FOREIGN)
#undef BRENNIK_FOREIGN
    return foreign;
}

void InterposeHooks(FilterTable* table) {
    Plugin.hooks = {&ProcessHook, &InitHook, &ExitHook, &UpdateHook,
#define BRENNIK_AUX_HOOK_ADDRESS(n, offset, argc) AuxHook##n,
                    BRENNIK_AUX_CALLBACKS(BRENNIK_AUX_HOOK_ADDRESS)
#undef BRENNIK_AUX_HOOK_ADDRESS
    };
#define BRENNIK_INTERPOSE(field, member, always)                                    \
    if (always) {                                                                   \
        InterposeAlways(table->field, Plugin.saved.member, Plugin.hooks.member);    \
    } else {                                                                        \
        InterposeIfPresent(table->field, Plugin.saved.member, Plugin.hooks.member); \
    }
    BRENNIK_CALLBACK_FIELDS(BRENNIK_INTERPOSE)
#undef BRENNIK_INTERPOSE
    Plugin.bodyHadInterposedFlag = (table->Flags & FlagInterposed) != 0;
    table->Flags |= FlagInterposed;
}

void RestoreBodyCallbacks(FilterTable* table) {
#define BRENNIK_RESTORE(field, member, always) \
    Restore(table->field, Plugin.saved.member, Plugin.hooks.member);
    BRENNIK_CALLBACK_FIELDS(BRENNIK_RESTORE)
#undef BRENNIK_RESTORE
    if (!Plugin.bodyHadInterposedFlag) {
        table->Flags &= ~FlagInterposed;
    }
}
