// The body's own FilterTable and the data it names. The variants of the test
// body differ only here, by the definitions their targets set.
#include <windows.h>

#include "body_internal.h"

#ifndef TARVEX_NAME_TEXT
#error "TARVEX_NAME_TEXT must be set by the build"
#endif
#ifndef TARVEX_SECOND_TEXT
#error "TARVEX_SECOND_TEXT must be set by the build"
#endif

namespace tarvex {
namespace {

// A fixed, non-trivial pattern, so that a block that was not copied differs
// from one that was.
struct DefaultBlock {
    uint8_t bytes[DataBlockSize];
    constexpr DefaultBlock() : bytes() {
        for (int i = 0; i < DataBlockSize; ++i) {
            bytes[i] = static_cast<uint8_t>(i * 37 + 11);
        }
    }
};

DefaultBlock OwnBlock;
int32_t OwnValuesA[ValueCountA] = {};
int32_t OwnValuesB[ValueCountB] = {3, 1, 4, 1, 5, 9, 2, 6};

#ifdef TARVEX_NULL_NAME
constexpr const char* NameText = nullptr;
#else
constexpr const char* NameText = TARVEX_NAME_TEXT;
#endif

}  // namespace

FilterTable OwnTable = [] {
    FilterTable t{};
    t.Flags = FlagDataBlock;
    t.NameText = NameText;
    t.SecondText = TARVEX_SECOND_TEXT;
    t.ValueCountA = ValueCountA;
    t.ValueCountB = ValueCountB;
    t.ValuesA = OwnValuesA;
    t.ValuesB = OwnValuesB;
    t.DataBlock = OwnBlock.bytes;
    t.DataBlockSize = DataBlockSize;
#ifndef TARVEX_NO_PROCESS
    t.ProcessCallback = ProcessFrame;
#endif
#ifndef TARVEX_NO_LIFECYCLE
    t.InitCallback = InitBody;
    t.ExitCallback = ExitBody;
    t.UpdateCallback = UpdateBody;
#endif
#ifdef TARVEX_ALL_AUX
    t.AuxCallback1 = Aux1;
    t.AuxCallback2 = Aux2;
    t.AuxCallback3 = Aux3;
    t.AuxCallback4 = Aux4;
    t.AuxCallback5 = Aux5;
    t.AuxCallback6 = Aux6;
    t.AuxCallback7 = Aux7;
#endif
    return t;
}();

}  // namespace tarvex

// Exported through the module's .def file, undecorated (the noexport variant
// leaves it out of its .def).
extern "C" FilterTable* __cdecl GetFilterTable() {
    tarvex::NoteTableRequest();
#ifdef TARVEX_NULL_TABLE
    return nullptr;
#else
    return &tarvex::OwnTable;
#endif
}
