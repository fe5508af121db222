// The plug-in's one export: the body's own FilterTable with Brennik's hooks in it.
// The host calls it on its own thread, once or more; the first call loads the body.
#pragma once

#include "base/host_records.h"

extern "C" FilterTable* BRENNIK_CDECL GetFilterTable();

// When the host frees the plug-in (under the loader's lock): the body's table
// gets its own callbacks back, and the body and its numbered copies are freed
// once the lock is released.
void ReleaseBodyAtUnload();
