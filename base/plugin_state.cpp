#include "base/plugin_state.h"

#include <new>

namespace {

alignas(PluginState) unsigned char PluginStateRoom[sizeof(PluginState)];

// A field Brennik's hook always stands in.
template <typename Fn>
void TakeNewLifecycleCallback(Fn& field, Fn& saved, Fn hook) {
    if (field != hook) {
        saved = field;
        field = hook;
    }
}

// A field the hook stands in only while the body has a callback there.
template <typename Fn>
void TakeNewOptionalCallback(Fn& field, Fn& saved, Fn hook) {
    if (field != hook) {
        saved = field;
        field = field != nullptr ? hook : nullptr;
    }
}

}  // namespace

PluginState& Plugin = *new (PluginStateRoom) PluginState();

void TakeBodysNewCallbacks(FilterTable* table) {
    if (Plugin.bodyTable == nullptr || table == nullptr) {
        return;
    }
#define BRENNIK_TAKE_NEW(field, member, always)                                           \
    if (always) {                                                                         \
        TakeNewLifecycleCallback(table->field, Plugin.saved.member, Plugin.hooks.member); \
    } else {                                                                              \
        TakeNewOptionalCallback(table->field, Plugin.saved.member, Plugin.hooks.member);  \
    }
    BRENNIK_CALLBACK_FIELDS(BRENNIK_TAKE_NEW)
#undef BRENNIK_TAKE_NEW
}

void FreeAfterUnload(HMODULE module) {
    if (module == nullptr) {
        return;
    }
    // The thread's start routine is FreeLibrary itself (one pointer-sized
    // argument, the same calling convention): it runs no code of this module,
    // which is gone by the time the thread starts, and it starts only once the
    // loader's lock is released.
    const auto freeModule =
        reinterpret_cast<LPTHREAD_START_ROUTINE>(reinterpret_cast<void*>(&FreeLibrary));
    const HANDLE thread = CreateThread(nullptr, 0, freeModule, module, 0, nullptr);
    if (thread != nullptr) {
        CloseHandle(thread);
    }
}
