// The plug-in's own module and the main body's module. Brennik's own handle is
// kept at process attach; the main body is loaded by the first GetFilterTable
// and freed only when the plug-in itself is freed, since the table the host
// was given lies in it. Both are read and written on the host's thread.
#pragma once

#include <windows.h>

#include "base/owners.h"

// Brennik's own module, for its directory and for the caption of its errors.
extern HMODULE PluginModule;
// The main body "tarvex.dll", from the first GetFilterTable until the plug-in
// is freed.
extern ModuleOwner& BodyModule;

// At the plug-in's own unload (the loader's lock is held): frees the main body
// from a thread that starts once the lock is released. The body stays loaded
// until the process ends when no thread can be had.
void FreeBodyModuleAfterUnload();
