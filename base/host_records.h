// The three records that cross between the host, Brennik and the filter body,
// laid out byte for byte as the host's plug-in interface has them. Fields that
// Brennik never reads or writes are kept as opaque ranges so that whole-record
// copies carry them unchanged.
#pragma once

#include <cstddef>
#include <cstdint>

struct FilterTable;
struct FrameProcInfo;

// Every callback and service crossing the boundary is cdecl with 32-bit
// arguments and a 32-bit result.
using ProcessCallbackFn = int32_t(__cdecl*)(FilterTable*, FrameProcInfo*);
using InitCallbackFn = int32_t(__cdecl*)(FilterTable*);
using ExitCallbackFn = int32_t(__cdecl*)(FilterTable*);
using UpdateCallbackFn = int32_t(__cdecl*)(FilterTable*, int32_t);
using AuxCallback1Fn = int32_t(__cdecl*)(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                                         uint32_t);
using AuxCallback2Fn = int32_t(__cdecl*)(uint32_t, uint32_t, uint32_t, uint32_t);
using AuxCallback3Fn = int32_t(__cdecl*)(uint32_t, uint32_t);
using AuxCallback4Fn = int32_t(__cdecl*)(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                                         uint32_t);
using AuxCallback5Fn = int32_t(__cdecl*)(uint32_t, uint32_t, uint32_t, uint32_t);
using AuxCallback6Fn = int32_t(__cdecl*)(uint32_t, uint32_t, uint32_t, uint32_t);
using AuxCallback7Fn = int32_t(__cdecl*)(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t);
using GetFilterTableFn = FilterTable*(__cdecl*)();

// A service entry as stored in a table; each is called through a pointer of its
// own argument count.
using ServiceEntry = void*;

// Entries 0 to 57 are services; substitutes add six reserved zero words.
constexpr int ServiceEntryCount = 58;
constexpr int ServiceTableWords = 64;

struct HostServiceTable {
    ServiceEntry entries[ServiceTableWords];
};

// Bit of Flags: DataBlock is present and is refreshed for workers.
constexpr uint32_t FlagDataBlock = 0x400;
// Bit of Flags that Brennik adds to the table it returns to the host.
constexpr uint32_t FlagInterposed = 0x08000000;

struct FilterTable {
    uint32_t Flags;
    uint8_t Opaque4[8];
    const char* NameText;
    int32_t ValueCountA;
    uint8_t Opaque20[16];
    int32_t ValueCountB;
    uint8_t Opaque40[8];
    ProcessCallbackFn ProcessCallback;
    InitCallbackFn InitCallback;
    ExitCallbackFn ExitCallback;
    UpdateCallbackFn UpdateCallback;
    AuxCallback1Fn AuxCallback1;
    int32_t* ValuesA;
    int32_t* ValuesB;
    void* DataBlock;
    int32_t DataBlockSize;
    const char* SecondText;
    AuxCallback2Fn AuxCallback2;
    AuxCallback3Fn AuxCallback3;
    HostServiceTable* HostServices;
    uint32_t Reserved100;
    void* ModuleHandle;
    uint8_t Opaque108[4];
    AuxCallback4Fn AuxCallback4;
    AuxCallback5Fn AuxCallback5;
    AuxCallback6Fn AuxCallback6;
    AuxCallback7Fn AuxCallback7;
    uint8_t Opaque128[12];
};

static_assert(offsetof(FilterTable, Flags) == 0);
static_assert(offsetof(FilterTable, NameText) == 12);
static_assert(offsetof(FilterTable, ValueCountA) == 16);
static_assert(offsetof(FilterTable, ValueCountB) == 36);
static_assert(offsetof(FilterTable, ProcessCallback) == 48);
static_assert(offsetof(FilterTable, InitCallback) == 52);
static_assert(offsetof(FilterTable, ExitCallback) == 56);
static_assert(offsetof(FilterTable, UpdateCallback) == 60);
static_assert(offsetof(FilterTable, AuxCallback1) == 64);
static_assert(offsetof(FilterTable, ValuesA) == 68);
static_assert(offsetof(FilterTable, ValuesB) == 72);
static_assert(offsetof(FilterTable, DataBlock) == 76);
static_assert(offsetof(FilterTable, DataBlockSize) == 80);
static_assert(offsetof(FilterTable, SecondText) == 84);
static_assert(offsetof(FilterTable, AuxCallback2) == 88);
static_assert(offsetof(FilterTable, AuxCallback3) == 92);
static_assert(offsetof(FilterTable, HostServices) == 96);
static_assert(offsetof(FilterTable, Reserved100) == 100);
static_assert(offsetof(FilterTable, ModuleHandle) == 104);
static_assert(offsetof(FilterTable, AuxCallback4) == 112);
static_assert(offsetof(FilterTable, AuxCallback5) == 116);
static_assert(offsetof(FilterTable, AuxCallback6) == 120);
static_assert(offsetof(FilterTable, AuxCallback7) == 124);
static_assert(sizeof(FilterTable) == 140);

struct FrameProcInfo {
    uint8_t Opaque0[4];
    uint8_t* Image;
    uint8_t* WorkImage;
    int32_t Width;
    int32_t Height;
    int32_t MaxWidth;
    int32_t MaxHeight;
    int32_t Frame;
    int32_t FrameCount;
    uint8_t Opaque36[24];
    uint32_t HostHandle;
    uint8_t Opaque64[4];
    int32_t LineBytes;
    uint8_t Opaque72[32];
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
