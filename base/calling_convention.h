// The one calling convention of the host's plug-in interface: every callback
// and service that crosses between the host, Brennik and a body is cdecl, with
// 32-bit arguments and a 32-bit result.
#pragma once

#define BRENNIK_CDECL __cdecl
