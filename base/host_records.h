// The three records that cross between the host, Brennik and the filter body,
// laid out byte for byte as the host's plug-in interface has them. Fields that
// Brennik never reads or writes are kept as opaque ranges so that whole-record
// copies carry them unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "base/calling_convention.h"

struct FilterTable;
struct FrameProcInfo;

// Every callback and service crossing the boundary has 32-bit arguments and a
// 32-bit result.
using ProcessCallbackFn = int32_t(BRENNIK_CDECL*)(FilterTable*, FrameProcInfo*);
using InitCallbackFn = int32_t(BRENNIK_CDECL*)(FilterTable*);
using ExitCallbackFn = int32_t(BRENNIK_CDECL*)(FilterTable*);
using UpdateCallbackFn = int32_t(BRENNIK_CDECL*)(FilterTable*, int32_t);
using GetFilterTableFn = FilterTable*(BRENNIK_CDECL*)();

// The seven further callbacks, whose meaning is the host's and the body's
// affair: the field's number, its byte offset in FilterTable and its count of
// 32-bit arguments. Brennik passes arguments and result through unchanged.
// Types, saved pointers, hooks, their interposition and the tests' field
// tables are all made from this one list.
// clang-format off
#define BRENNIK_AUX_CALLBACKS(X) \
    X(1, 64, 6) X(2, 88, 4) X(3, 92, 2) X(4, 112, 7) X(5, 116, 4) X(6, 120, 4) X(7, 124, 5)
// clang-format on

template <std::size_t>
using CallbackWord = uint32_t;

// The type of a function taking Argc 32-bit words and answering a Result.
template <typename Result, typename Seq>
struct WordsFnOf;
template <typename Result, std::size_t... I>
struct WordsFnOf<Result, std::index_sequence<I...>> {
    using type = Result(BRENNIK_CDECL*)(CallbackWord<I>...);
};
template <typename Result, int Argc>
using WordsFn = typename WordsFnOf<Result, std::make_index_sequence<Argc>>::type;

// The type of a further callback taking Argc 32-bit words.
template <int Argc>
using AuxCallbackFn = WordsFn<int32_t, Argc>;

#define BRENNIK_AUX_TYPE(n, offset, argc) using AuxCallback##n##Fn = AuxCallbackFn<argc>;
BRENNIK_AUX_CALLBACKS(BRENNIK_AUX_TYPE)
#undef BRENNIK_AUX_TYPE

// A service entry as stored in a table; each is called through a pointer of its
// own argument count (base/service_table.h).
using ServiceEntry = void*;

// Entries 0 to 57 are services; substitutes add six reserved zero words.
constexpr int ServiceEntryCount = 58;
constexpr int ServiceTableWords = 64;

struct HostServiceTable {
    ServiceEntry entries[ServiceTableWords];  // the host's service functions, by offset / 4
};

// Bit of Flags: DataBlock is present and is refreshed for workers.
constexpr uint32_t FlagDataBlock = 0x400;
// Bit of Flags that Brennik adds to the table it returns to the host.
constexpr uint32_t FlagInterposed = 0x08000000;

// The description of one filter, with its callbacks: the body's own record,
// patched in place and handed to the host; copied whole into every worker's
// body instance.
struct FilterTable {
    uint32_t Flags;                     // FlagDataBlock and FlagInterposed; other bits pass through
    uint8_t Opaque4[8];                 // not touched
    const char* NameText;               // the filter's name; the copy text check reads it
    int32_t ValueCountA;                // number of 32-bit entries in ValuesA
    uint8_t Opaque20[16];               // not touched
    int32_t ValueCountB;                // number of 32-bit entries in ValuesB
    uint8_t Opaque40[8];                // not touched
    ProcessCallbackFn ProcessCallback;  // once per output frame; the processing hook stands in it
    InitCallbackFn InitCallback;        // when the filter starts; the init hook stands in it
    ExitCallbackFn ExitCallback;        // when the filter ends; the exit hook stands in it
    UpdateCallbackFn UpdateCallback;    // when settings change; the update hook stands in it
    AuxCallback1Fn AuxCallback1;        // further callback 1 (6 words), passed through
    int32_t* ValuesA;                   // the host's first value array, copied for every worker
    int32_t* ValuesB;                   // the host's second value array, copied for every worker
    void* DataBlock;                    // the body's block; refreshed for workers (FlagDataBlock)
    int32_t DataBlockSize;              // bytes of DataBlock
    const char* SecondText;             // the filter's second text; the copy text check reads it
    AuxCallback2Fn AuxCallback2;        // further callback 2 (4 words), passed through
    AuxCallback3Fn AuxCallback3;        // further callback 3 (2 words), passed through
    HostServiceTable* HostServices;     // the table through which the body calls the host
    uint32_t Reserved100;               // unnamed word; 0 in a numbered body copy's table copy
    void* ModuleHandle;                 // the body module's handle, written by the init hook
    uint8_t Opaque108[4];               // not touched
    AuxCallback4Fn AuxCallback4;        // further callback 4 (7 words), passed through
    AuxCallback5Fn AuxCallback5;        // further callback 5 (4 words), passed through
    AuxCallback6Fn AuxCallback6;        // further callback 6 (4 words), passed through
    AuxCallback7Fn AuxCallback7;        // further callback 7 (5 words), passed through
    uint8_t Opaque128[12];              // not touched
};

static_assert(offsetof(FilterTable, Flags) == 0);
static_assert(offsetof(FilterTable, NameText) == 12);
static_assert(offsetof(FilterTable, ValueCountA) == 16);
static_assert(offsetof(FilterTable, ValueCountB) == 36);
static_assert(offsetof(FilterTable, ProcessCallback) == 48);
static_assert(offsetof(FilterTable, InitCallback) == 52);
static_assert(offsetof(FilterTable, ExitCallback) == 56);
static_assert(offsetof(FilterTable, UpdateCallback) == 60);
static_assert(offsetof(FilterTable, ValuesA) == 68);
static_assert(offsetof(FilterTable, ValuesB) == 72);
static_assert(offsetof(FilterTable, DataBlock) == 76);
static_assert(offsetof(FilterTable, DataBlockSize) == 80);
static_assert(offsetof(FilterTable, SecondText) == 84);
static_assert(offsetof(FilterTable, HostServices) == 96);
static_assert(offsetof(FilterTable, Reserved100) == 100);
static_assert(offsetof(FilterTable, ModuleHandle) == 104);
#define BRENNIK_AUX_OFFSET(n, offset, argc) \
    static_assert(offsetof(FilterTable, AuxCallback##n) == (offset));
BRENNIK_AUX_CALLBACKS(BRENNIK_AUX_OFFSET)
#undef BRENNIK_AUX_OFFSET
static_assert(sizeof(FilterTable) == 140);

// What the host hands to every processing call: the frame to make and the
// buffers to make it in. Copied whole for every worker that computes ahead.
struct FrameProcInfo {
    uint8_t Opaque0[4];    // not touched
    uint8_t* Image;        // the call's image rows: source in, result out
    uint8_t* WorkImage;    // a second buffer of Image's layout; a body may exchange the two
    int32_t Width;         // width of the frame image, as the frame service reports it
    int32_t Height;        // rows of the frame image
    int32_t MaxWidth;      // widest frame of the clip, for the frame-cache request
    int32_t MaxHeight;     // most rows of any frame; a frame block adds BlockSpareRows
    int32_t Frame;         // number of the frame to produce, from 0
    int32_t FrameCount;    // frames in the clip
    uint8_t Opaque36[24];  // not touched
    uint32_t HostHandle;   // the host's own token, passed back to the services at 180 and 200
    uint8_t Opaque64[4];   // not touched
    int32_t LineBytes;     // bytes from one image row to the next
    uint8_t Opaque72[32];  // not touched
};

static_assert(offsetof(FrameProcInfo, Image) == 4);
static_assert(offsetof(FrameProcInfo, WorkImage) == 8);
static_assert(offsetof(FrameProcInfo, Width) == 12);
static_assert(offsetof(FrameProcInfo, Height) == 16);
static_assert(offsetof(FrameProcInfo, MaxWidth) == 20);
static_assert(offsetof(FrameProcInfo, MaxHeight) == 24);
static_assert(offsetof(FrameProcInfo, Frame) == 28);
static_assert(offsetof(FrameProcInfo, FrameCount) == 32);
static_assert(offsetof(FrameProcInfo, HostHandle) == 60);
static_assert(offsetof(FrameProcInfo, LineBytes) == 68);
static_assert(sizeof(FrameProcInfo) == 104);

static_assert(sizeof(HostServiceTable) == 256);
static_assert(sizeof(void*) == 4, "the host's interface is 32-bit");
