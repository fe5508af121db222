// Hooks that stand in the seven further callback fields: each passes its
// arguments and the result straight through to the body's own callback.
// The host calls them on its own thread.
#pragma once

#include "base/host_records.h"

#define BRENNIK_AUX_HOOK(n, offset, argc) extern const AuxCallback##n##Fn AuxHook##n;
BRENNIK_AUX_CALLBACKS(BRENNIK_AUX_HOOK)
#undef BRENNIK_AUX_HOOK
