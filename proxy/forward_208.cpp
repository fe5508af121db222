// The forwarder at offset 208 takes any number of arguments, so it cannot be a
// C function: it jumps to the host's entry with the caller's stack untouched.
//
// Stack on entry (nothing is pushed or popped here):
//   [esp]      return address into the caller (the body)
//   [esp + 4]  the caller's first argument, then the rest, as many as it pushed
// eax is free to use under cdecl (it only carries the result). The host's
// function then runs on exactly this stack and returns straight to the caller.
#include "base/service_table.h"
#include "proxy/proxy_state.h"

// The jump below names the offset as a number: a top-level asm block takes no
// operands.
static_assert(AnyWordsOffset == 208);
// `_Proxy` is read as its first word, Proxy.hostServices (asserted where the
// record is declared).

__asm__(
    ".text\n"
    ".globl _ProxyForward208\n"
    ".def _ProxyForward208; .scl 2; .type 32; .endef\n"
    "_ProxyForward208:\n"
    "    movl _Proxy, %eax\n"
    "    jmp *208(%eax)\n");
