#include "base/module_handles.h"

#include <new>

HMODULE PluginModule = nullptr;

namespace {

// The owner is never destroyed: at module unload the loader's lock is held and
// FreeLibrary under it may deadlock, so a body the host never exited stays
// loaded until the process ends, as it always has.
alignas(ModuleOwner) unsigned char bodyModuleStorage[sizeof(ModuleOwner)];

}  // namespace

ModuleOwner& BodyModule = *new (bodyModuleStorage) ModuleOwner();
