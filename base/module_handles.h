// The plug-in's own module and the main body's module. Brennik's own handle is
// kept at process attach; the main body is loaded by the first GetFilterTable
// and freed by the exit hook. Both are read and written on the host's thread.
#pragma once

#include <windows.h>

#include "base/owners.h"

// Brennik's own module, for its directory and for the caption of its errors.
extern HMODULE PluginModule;
// The main body "tarvex.dll", from the first GetFilterTable until the exit hook.
extern ModuleOwner& BodyModule;
