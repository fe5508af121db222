// The stand-in's fixture body: a minimal filter body with an init and an exit
// but no update callback, and a failure path like the plug-in's own (a box,
// then the end of the process).
#include "standin/tests/fixture_body.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/host_records.h"

namespace {

// GetFilterTable points ValuesA here, so a copy of the table still leads to these same two values.
// The first picks a failure, the second how many frames to fetch; 0 fetches none.
int32_t Values[2] = {fixture::FailNone, 0};
FilterTable Table;
// The table address each callback last received, which tells a test whether the host passed the
// original or a copy.
const FilterTable* Seen[3] = {};

using Service1 = uint32_t(__cdecl*)(uint32_t);
using Service5 = uint32_t(__cdecl*)(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t);

void Fatal() {
    // "表示" is 95 5C 8E A6 in code page 932; the 5C is a backslash when read alone.
    MessageBoxA(nullptr, "表示 fixture failure", "Fixture", fixture::FatalStyle);
    ExitProcess(fixture::FatalExitCode);
}

DWORD WINAPI FatalThread(void*) {
    Fatal();
    return 0;
}

uint32_t Word(const void* p) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p));
}

// Offsets are in bytes with 4 to an entry, so 200 is entry 50.
Service5 Entry5(const FilterTable* table, int offset) {
    return reinterpret_cast<Service5>(table->HostServices->entries[offset / 4]);
}

// The sources-from-the-host mode of ValuesA[1] (fixture_body.h).
void ProcessFetchedFrames(FilterTable* table, FrameProcInfo* info, int32_t ahead) {
    // Marks a size the service didn't write; the size the host set then stays.
    constexpr int32_t NoSize = -1;
    Entry5(table, 176)(Word(table), static_cast<uint32_t>(info->MaxWidth),
                       static_cast<uint32_t>(info->MaxHeight), static_cast<uint32_t>(ahead), 0);
    // All fetches finish before a row is read, so each returned image has to stay valid through
    // the later ones.
    const uint8_t* sources[fixture::MaxFramesAhead] = {};
    int32_t width = NoSize, height = NoSize;
    for (int32_t k = 0; k < ahead; ++k) {
        int32_t w = NoSize, h = NoSize;
        sources[k] = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(
            Entry5(table, 200)(Word(table), info->HostHandle,
                               static_cast<uint32_t>(info->Frame + k), Word(&w), Word(&h))));
        if (k == 0) {
            width = w;
            height = h;
        }
    }
    if (width != NoSize) {
        info->Width = width;
    }
    if (height != NoSize) {
        info->Height = height;
    }
    // Rows take turns between the frames: with ahead = 3, rows 0, 1, 2 and 3 come from frames f,
    // f+1, f+2 and f.
    for (int32_t row = 0; row < info->Height; ++row) {
        const uint8_t* s = sources[row % ahead];
        uint8_t* d = info->Image + row * info->LineBytes;
        for (int32_t b = 0; b < info->Width * 4; ++b) {
            d[b] = s != nullptr ? fixture::Processed(s[row * info->LineBytes + b])
                                : fixture::MissingByte;
        }
    }
}

int32_t __cdecl Process(FilterTable* table, FrameProcInfo* info) {
    Seen[fixture::SeenProcess] = table;
    if (table->ValuesA[0] == fixture::FailInThread) {
        HANDLE t = CreateThread(nullptr, 0, &FatalThread, nullptr, 0, nullptr);
        // FatalThread ends the process, so this wait holds the callback until then.
        WaitForSingleObject(t, INFINITE);
    }
    auto service =
        reinterpret_cast<Service1>(table->HostServices->entries[fixture::ServiceOffset / 4]);
    service(static_cast<uint32_t>(info->Frame));
    // The cap matches the size of the sources array; 0 or less takes the path without fetching.
    const int32_t ahead = std::min(table->ValuesA[1], fixture::MaxFramesAhead);
    if (ahead > 0) {
        ProcessFetchedFrames(table, info, ahead);
        return fixture::ProcessResultBase + info->Frame;
    }
    // Frame 3 is written to WorkImage and the pointers are swapped afterwards; frame 4 is changed
    // in place. Either way the result is in info->Image on return.
    const bool exchange = info->Frame % 2 == 1;
    uint8_t* dst = exchange ? info->WorkImage : info->Image;
    for (int32_t row = 0; row < info->Height; ++row) {
        const uint8_t* s = info->Image + row * info->LineBytes;
        uint8_t* d = dst + row * info->LineBytes;
        for (int32_t b = 0; b < info->Width * 4; ++b) {
            d[b] = fixture::Processed(s[b]);
        }
    }
    if (exchange) {
        std::swap(info->Image, info->WorkImage);
    }
    return fixture::ProcessResultBase + info->Frame;
}

int32_t __cdecl Init(FilterTable* table) {
    Seen[fixture::SeenInit] = table;
    if (table->ValuesA[0] == fixture::FailInInit) {
        Fatal();
    }
    return fixture::InitResult;
}

int32_t __cdecl Exit(FilterTable* table) {
    Seen[fixture::SeenExit] = table;
    return fixture::ExitResult;
}

}  // namespace

// Table is static, so each call refills and returns the same object, and fields the host wrote,
// such as HostServices, are left alone.
extern "C" FilterTable* __cdecl GetFilterTable() {
    Table.NameText = "Standin fixture";
    Table.SecondText = "Standin fixture body";
    Table.ValueCountA = 2;
    Table.ValuesA = Values;
    Table.ProcessCallback = &Process;
    Table.InitCallback = &Init;
    Table.ExitCallback = &Exit;
    return &Table;
}

// Null for an index outside 0 to 2 and for a callback that hasn't run yet.
extern "C" const FilterTable* __cdecl FixtureTableSeen(int32_t callback) {
    return callback >= 0 && callback < 3 ? Seen[callback] : nullptr;
}
