#include "base/module_handles.h"

#include <new>

HMODULE PluginModule = nullptr;

namespace {

// The owner is never destroyed: at module unload the loader's lock is held and
// FreeLibrary under it may deadlock (the body's own detach may wait for a
// thread, and a thread cannot end while the lock is held).
alignas(ModuleOwner) unsigned char bodyModuleStorage[sizeof(ModuleOwner)];

}  // namespace

ModuleOwner& BodyModule = *new (bodyModuleStorage) ModuleOwner();

void FreeBodyModuleAfterUnload() {
    const HMODULE body = BodyModule.Release();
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
