// Calling a service entry the way a body does: with a given number of 32-bit
// words on the stack, cdecl, and a record of where they lay.
#pragma once

#include <cstdint>
#include <vector>

namespace processing {

// Calls `entry` with args.size() (at most 11) words, in order.
uint32_t CallEntry(const void* entry, const std::vector<uint32_t>& args);

// Where a call made by CallPushingWords put things.
struct StubFrame {
    const void* argAddress;     // the stack address of the first word
    const void* returnAddress;  // the instruction right after the call
    const void* stackAfter;     // the stack pointer once the callee returned
};

}  // namespace processing

// Pushes count words (words[0] at the lowest address), calls entry and
// records the frame; any number of words, so it reaches the entry at 208.
extern "C" uint32_t __cdecl CallPushingWords(const void* entry, const uint32_t* words,
                                             uint32_t count, processing::StubFrame* frame);
