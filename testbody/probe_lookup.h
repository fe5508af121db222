// Finding the probe of a loaded body module from a test: each module, the main
// body and every numbered copy, has its own.
#pragma once

#include <windows.h>

#include <string>

#include "tarvex_probe.h"

namespace tarvex {

// The module's probe, or null when there is no module or it exports none.
inline BodyProbe* ProbeOfModule(HMODULE module) {
    if (module == nullptr) {
        return nullptr;
    }
    const auto get = reinterpret_cast<GetBodyProbeFn>(
        reinterpret_cast<void*>(GetProcAddress(module, "GetBodyProbe")));
    return get != nullptr ? get() : nullptr;
}

// The probe of the module already loaded from path; takes no reference, so the
// plug-in alone decides when that module goes.
inline BodyProbe* ProbeOfLoadedModule(const std::string& path) {
    return ProbeOfModule(GetModuleHandleA(path.c_str()));
}

}  // namespace tarvex
