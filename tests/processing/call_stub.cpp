/*
 * Turns a word count known only at run time into a cdecl call. CallEntry picks a template
 * instantiation made for exactly that many arguments from a table, while CallPushingWords pushes
 * the words itself in a loop and so has no upper count. The second also fills a StubFrame, from
 * which a caller can tell where the words lay and whether the stack pointer came back.
 */
#include "call_stub.h"

#include <array>
#include <utility>

namespace processing {
namespace {

// Ignores its index, so that expanding a pack of N indices gives N uint32_t parameters.
template <size_t>
using Arg = uint32_t;

template <size_t... I>
uint32_t CallWith(const void* entry, const uint32_t* args, std::index_sequence<I...>) {
    using Fn = uint32_t(__cdecl*)(Arg<I>...);
    return reinterpret_cast<Fn>(const_cast<void*>(entry))(args[I]...);
}

template <size_t N>
uint32_t CallWithCount(const void* entry, const uint32_t* args) {
    return CallWith(entry, args, std::make_index_sequence<N>{});
}

using Caller = uint32_t (*)(const void*, const uint32_t*);

template <size_t... N>
constexpr std::array<Caller, sizeof...(N)> MakeCallers(std::index_sequence<N...>) {
    return {&CallWithCount<N>...};
}

constexpr auto Callers = MakeCallers(std::make_index_sequence<12>{});

}  // namespace

// The count is the index: three words pick CallWithCount<3>. With 12 or more, at() throws
// std::out_of_range before anything is called.
uint32_t CallEntry(const void* entry, const std::vector<uint32_t>& args) {
    return Callers.at(args.size())(entry, args.data());
}

}  // namespace processing

// ebp keeps the caller's frame so the stack is put back from it, whatever the
// callee did to esp; esi, edi and ebx are saved because the loop uses them.
__asm__(
    ".text\n"
    ".globl _CallPushingWords\n"
    ".def _CallPushingWords; .scl 2; .type 32; .endef\n"
    "_CallPushingWords:\n"
    "    pushl %ebp\n"
    "    movl %esp, %ebp\n"
    "    pushl %esi\n"
    "    pushl %edi\n"
    "    pushl %ebx\n"
    "    movl 12(%ebp), %esi\n"
    "    movl 16(%ebp), %ecx\n"
    "    movl 20(%ebp), %edi\n"
    "1:  testl %ecx, %ecx\n"
    "    jz 2f\n"
    "    decl %ecx\n"
    "    pushl (%esi,%ecx,4)\n"
    "    jmp 1b\n"
    "2:  movl %esp, (%edi)\n"
    "    movl $3f, 4(%edi)\n"
    "    call *8(%ebp)\n"
    "3:  movl 20(%ebp), %edi\n"
    "    movl %esp, 8(%edi)\n"
    "    leal -12(%ebp), %esp\n"
    "    popl %ebx\n"
    "    popl %edi\n"
    "    popl %esi\n"
    "    popl %ebp\n"
    "    ret\n");
