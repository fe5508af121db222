// The stand-in's fixture body: a minimal filter body with an init and an exit
// but no update callback, and a failure path like the plug-in's own (a box,
// then the end of the process).
#include "standin/tests/fixture_body.h"

#include <windows.h>

#include <cstring>
#include <utility>

#include "base/host_records.h"

namespace {

int32_t Values[1] = {fixture::FailNone};
FilterTable Table;

using Service1 = uint32_t(__cdecl*)(uint32_t);

void Fatal() {
    // "表示" is 95 5C 8E A6 in code page 932; the 5C is a backslash when read alone.
    MessageBoxA(nullptr, "表示 fixture failure", "Fixture", fixture::FatalStyle);
    ExitProcess(fixture::FatalExitCode);
}

DWORD WINAPI FatalThread(void*) {
    Fatal();
    return 0;
}

int32_t __cdecl Process(FilterTable* table, FrameProcInfo* info) {
    if (table->ValuesA[0] == fixture::FailInThread) {
        HANDLE t = CreateThread(nullptr, 0, &FatalThread, nullptr, 0, nullptr);
        WaitForSingleObject(t, INFINITE);
    }
    auto service =
        reinterpret_cast<Service1>(table->HostServices->entries[fixture::ServiceOffset / 4]);
    service(static_cast<uint32_t>(info->Frame));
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
    if (table->ValuesA[0] == fixture::FailInInit) {
        Fatal();
    }
    return fixture::InitResult;
}

int32_t __cdecl Exit(FilterTable*) {
    return fixture::ExitResult;
}

}  // namespace

extern "C" FilterTable* __cdecl GetFilterTable() {
    Table.NameText = "Standin fixture";
    Table.SecondText = "Standin fixture body";
    Table.ValueCountA = 1;
    Table.ValuesA = Values;
    Table.ProcessCallback = &Process;
    Table.InitCallback = &Init;
    Table.ExitCallback = &Exit;
    return &Table;
}
