#include "base/plugin_state.h"

#include <new>

namespace {

alignas(PluginState) unsigned char PluginStateRoom[sizeof(PluginState)];

}  // namespace

PluginState& Plugin = *new (PluginStateRoom) PluginState();

void FreeBodyAfterUnload() {
    const HMODULE body = Plugin.body.Release();
    if (body == nullptr) {
        return;
    }
    // The thread's start routine is FreeLibrary itself (one pointer-sized
    // argument, the same calling convention): it runs no code of this module,
    // which is gone by the time the thread starts, and it starts only once the
    // loader's lock is released.
    const auto freeBody =
        reinterpret_cast<LPTHREAD_START_ROUTINE>(reinterpret_cast<void*>(&FreeLibrary));
    const HANDLE thread = CreateThread(nullptr, 0, freeBody, body, 0, nullptr);
    if (thread != nullptr) {
        CloseHandle(thread);
    }
}
