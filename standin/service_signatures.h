// The host's service entries: byte offset in the HostServiceTable and the
// number of 32-bit arguments each takes. This is the stand-in host's own copy
// of the host's interface, kept apart from the plug-in's so that tests compare
// the plug-in against an independent account.
#pragma once

#include <array>

#include "base/host_records.h"

namespace standin {

// Entry 208 takes any number of arguments.
constexpr int VariadicArgs = -1;

struct ServiceSignature {
    int offset;
    int argCount;  // VariadicArgs for 208
};

constexpr std::array<ServiceSignature, ServiceEntryCount> ServiceSignatures = {{
    {0, 3},
    {4, 2},
    {8, 2},
    {12, 3},
    {16, 1},
    {20, 1},
    {24, 1},
    {28, 1},
    {32, 3},
    {36, 2},
    {40, 2},
    {44, 3},
    {48, 3},
    {52, 3},
    {56, 4},
    {60, 3},
    {64, 3},
    {68, 3},
    {72, 2},
    {76, 2},
    {80, 2},
    {84, 1},
    {88, 1},
    {92, 2},
    {96, 2},
    {100, 1},
    {104, 5},
    {108, 3},
    {112, 3},
    {116, 3},
    {120, 3},
    {124, 3},
    {128, 3},
    {132, 3},
    {136, 3},
    {140, 3},
    {144, 4},
    {148, 3},
    {152, 3},
    {156, 4},
    {160, 2},
    {164, 1},
    {168, 4},
    {172, 4},
    {176, 5},
    {180, 3},
    {184, 3},
    {188, 2},
    {192, 4},
    {196, 6},
    {200, 5},
    {204, 3},
    {208, VariadicArgs},
    {212, 1},
    {216, 5},
    {220, 8},
    {224, 9},
    {228, 11},
}};

constexpr bool SignaturesInOrder() {
    for (int i = 0; i < ServiceEntryCount; ++i) {
        if (ServiceSignatures[i].offset != 4 * i) {
            return false;
        }
    }
    return true;
}
static_assert(SignaturesInOrder(), "entry i sits at byte offset 4 * i");

// Argument count of the entry at a byte offset; VariadicArgs for 208, and
// -2 for an offset that is not an entry.
constexpr int ServiceArgCount(int offset) {
    return (offset < 0 || offset % 4 != 0 || offset / 4 >= ServiceEntryCount)
               ? -2
               : ServiceSignatures[offset / 4].argCount;
}

// The widest fixed entry (228) takes eleven.
constexpr int MaxServiceArgs = 11;

}  // namespace standin
