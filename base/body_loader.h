// Loads a module file from the plug-in's own directory, whatever the current
// directory is. Never returns without a module: every failure is fatal.
#pragma once

#include <windows.h>

#include "base/fatal_error.h"
#include "base/host_records.h"

// The main body's file, and the pattern of its numbered copies (2 to WorkerCount).
constexpr char MainBodyName[] = "tarvex.dll";
constexpr char BodyCopyNameFormat[] = "tarvex-%d.dll";

// Longest full path, in characters, that the loader will try to load.
constexpr size_t LongestModulePath = 2046;

// Host's thread (GetFilterTable, init hook). Never null: a module that does not
// load, or whose path is too long, ends the process with FatalModuleLoad
// (naming the loader's reason) or FatalPathTooLong.
HMODULE LoadFromPluginDir(const char* name);

// Host's thread (init hook). Writes the full path of the file `name` in the plug-in's own directory
// into path (MessageBufferSize characters); ends the process as LoadFromPluginDir does when the
// plug-in's path cannot be read or the result would be too long.
void PathInPluginDir(const char* name, char* path);

// Host's thread. The module's GetFilterTable export, or null when it has none.
GetFilterTableFn FindGetFilterTable(HMODULE module);
