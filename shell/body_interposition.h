// Brennik's hooks in the body's own FilterTable, and the body's callbacks put
// back when the plug-in is freed. Host's thread (GetFilterTable, and the
// plug-in's unload under the loader's lock).
#pragma once

#include "base/host_records.h"

// Whether a callback field of the table holds code that is neither the body's
// nor this module's: another plug-in in the process (a second Brennik file
// under another name beside this one) has put its hooks there.
bool HeldByAnotherPlugin(const FilterTable& table);

// Keeps the body's callbacks aside and puts the hooks in their fields, and
// adds FlagInterposed. A field that holds one of this module's hooks already
// (a table left patched by an earlier life of the plug-in at the same
// address) is never kept as the body's: the hook would call itself.
void InterposeHooks(FilterTable* table);

// Puts the body's callbacks back in every field that still holds a hook, and
// takes FlagInterposed away again unless the body had set it: a later load of
// the plug-in in this process then finds the table as the body made it.
void RestoreBodyCallbacks(FilterTable* table);
