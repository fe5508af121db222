// Loads a module file from the plug-in's own directory, whatever the current
// directory is. Never returns without a module: every failure is fatal.
#pragma once

#include <windows.h>

#include "base/host_records.h"

// Longest full path, in characters, that the loader will try to load.
constexpr size_t LongestModulePath = 2046;

HMODULE LoadFromPluginDir(const char* name);

// The module's GetFilterTable export, or null when it has none.
GetFilterTableFn FindGetFilterTable(HMODULE module);
