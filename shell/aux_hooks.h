// Hooks that stand in the seven further callback fields: each passes its
// arguments and the result straight through to the body's own callback.
#pragma once

#include "base/host_records.h"

int32_t __cdecl AuxHook1(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t);
int32_t __cdecl AuxHook2(uint32_t, uint32_t, uint32_t, uint32_t);
int32_t __cdecl AuxHook3(uint32_t, uint32_t);
int32_t __cdecl AuxHook4(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t);
int32_t __cdecl AuxHook5(uint32_t, uint32_t, uint32_t, uint32_t);
int32_t __cdecl AuxHook6(uint32_t, uint32_t, uint32_t, uint32_t);
int32_t __cdecl AuxHook7(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t);
