// The plug-in's one export: the body's own FilterTable with Brennik's hooks in it.
#pragma once

#include "base/host_records.h"

extern "C" FilterTable* BRENNIK_CDECL GetFilterTable();
