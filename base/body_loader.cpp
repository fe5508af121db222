/*
 * Turns a bare file name into a loaded module: the file name in the plug-in's own path is replaced
 * by the wanted one, and LoadLibraryA gets the result. Plugin.module must be set first, since a
 * null handle would give the host executable's path. FatalError does not return, so code after a
 * check can rely on it; a missing export is answered with null instead.
 */
#include "base/body_loader.h"

#include <shlwapi.h>

#include <cstdio>
#include <cstring>

#include "base/fatal_codes.h"
#include "base/fatal_error.h"
#include "base/plugin_state.h"

namespace {

const char LoaderMessage[] =
    "フィルタ本体のDLLを読込めません。\n対象のDLLのファイル名 = %s\n"
    "対象のDLLのフルパス = %s\nエラーコード = %s";

}  // namespace

void PathInPluginDir(const char* name, char* path) {
    const DWORD length = GetModuleFileNameA(Plugin.module, path, MessageBufferSize);
    // A cut path would put the body in the wrong place, so it counts as unreadable.
    if (length == 0 || length >= MessageBufferSize) {
        FatalError(FatalOwnPath, nullptr);
    }

    char* fileName = PathFindFileNameA(path);
    const size_t directoryLength = static_cast<size_t>(fileName - path);
    const size_t nameLength = strlen(name);
    // A 2036-character directory plus the 10 of "tarvex.dll" makes 2046 and passes; with its
    // closing zero it takes 2047 of the buffer's 2048 bytes.
    if (directoryLength + nameLength > LongestModulePath) {
        FatalError(FatalPathTooLong, nullptr);
    }
    memcpy(fileName, name, nameLength + 1);
}

HMODULE LoadFromPluginDir(const char* name) {
    char path[MessageBufferSize];
    PathInPluginDir(name, path);

    HMODULE module = LoadLibraryA(path);
    if (module != nullptr) {
        return module;
    }
    // Read before anything else, because later system calls, such as FormatSystemError's, may
    // overwrite the thread's error code.
    const DWORD error = GetLastError();
    char errorText[SystemTextBufferSize];
    FormatSystemError(error, errorText, sizeof errorText);
    char message[MessageBufferSize];
    snprintf(message, sizeof message, LoaderMessage, name, path, errorText);
    message[sizeof message - 1] = '\0';
    FatalError(FatalModuleLoad, message);
}

GetFilterTableFn FindGetFilterTable(HMODULE module) {
    // FARPROC's own type says nothing about the export; go through void*.
    return reinterpret_cast<GetFilterTableFn>(
        reinterpret_cast<void*>(GetProcAddress(module, "GetFilterTable")));
}
