// Habits of filters as they are commonly written, each switched on by a value
// of its own: keeping the service table init was given and calling it later;
// remembering, at init and update, the settings, the data block, the module's
// own name (as a filter that finds its settings file through its module
// handle does) and what the host's services answered, and using it for every
// frame; putting a processing callback of its own into the table at init;
// keeping to one instance of itself; refusing to start. Like the rest of the
// body they keep their state in module-wide variables and read the table as
// it is, with no test for a null pointer.
#include <windows.h>

#include <cstdio>

#include "body_internal.h"

namespace tarvex {
namespace {

HostServiceTable* KeptServices = nullptr;
uint32_t InitDigest = 0;
uint32_t UpdateDigest = 0;
HANDLE InstanceMutex = nullptr;

struct Digest {
    uint32_t hash = 0x811C9DC5u;
    void Add(uint32_t word) {
        for (int i = 0; i < 4; ++i) {
            hash = (hash ^ ((word >> (8 * i)) & 0xFFu)) * 16777619u;
        }
    }
};

// The file name of the module the table's handle names, lower-cased: the
// name a settings file of the filter's would be found by.
void AddModuleName(Digest& digest, const FilterTable* table) {
    char path[MAX_PATH];
    const DWORD length =
        GetModuleFileNameA(static_cast<HMODULE>(table->ModuleHandle), path, sizeof path);
    const char* name = path + length;
    while (name > path && name[-1] != '\\' && name[-1] != '/') {
        --name;
    }
    for (; *name != '\0'; ++name) {
        const char c = *name;
        digest.Add(static_cast<uint8_t>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    }
}

// Everything a lifecycle callback saw that a filter keeps for its frames.
uint32_t DigestOf(const FilterTable* table, uint32_t serviceHash, uint32_t seed) {
    Digest digest;
    digest.Add(seed);
    digest.Add(serviceHash);
    for (int i = 0; i < table->ValueCountA; ++i) {
        digest.Add(static_cast<uint32_t>(table->ValuesA[i]));
    }
    for (int i = 0; i < table->ValueCountB; ++i) {
        digest.Add(static_cast<uint32_t>(table->ValuesB[i]));
    }
    if ((table->Flags & FlagDataBlock) != 0) {
        const auto* block = static_cast<const uint8_t*>(table->DataBlock);
        for (int i = 0; i < table->DataBlockSize; ++i) {
            digest.Add(block[i]);
        }
    }
    AddModuleName(digest, table);
    return digest.hash;
}

// A filter that allows one instance of itself per process: a second one
// (here: every numbered copy) finds the name taken and refuses to start.
bool TakeTheOneInstance() {
    char name[64];
    std::snprintf(name, sizeof name, "TarvexOneInstance-%lu",
                  static_cast<unsigned long>(GetCurrentProcessId()));
    const HANDLE mutex = CreateMutexA(nullptr, FALSE, name);
    if (mutex == nullptr) {
        return false;
    }
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return false;
    }
    InstanceMutex = mutex;
    return true;
}

}  // namespace

bool InitHabits(FilterTable* table, uint32_t serviceHash) {
    if (ValueAt(table, ValueKeepsServices) != 0) {
        KeptServices = table->HostServices;
    }
    if (ValueAt(table, ValueRemembersLifecycle) != 0) {
        InitDigest = DigestOf(table, serviceHash, 0x1417u);
    }
    if (ValueAt(table, ValueSetsProcessAtInit) != 0) {
        table->ProcessCallback = ProcessFrameTuned;
    }
    const int32_t failFrom = ValueAt(table, ValueInitFailsFrom);
    // The main body counts as number 1.
    const int32_t number = CopyNumber() > 0 ? CopyNumber() : 1;
    if (failFrom > 0 && number >= failFrom) {
        return false;
    }
    if (ValueAt(table, ValueOneInstance) != 0 && InstanceMutex == nullptr) {
        return TakeTheOneInstance();
    }
    return true;
}

void UpdateHabits(FilterTable* table, int32_t argument, uint32_t serviceHash) {
    if (ValueAt(table, ValueRemembersLifecycle) != 0) {
        UpdateDigest = DigestOf(table, serviceHash, static_cast<uint32_t>(argument));
    }
}

void ExitHabits() {
    if (InstanceMutex != nullptr) {
        CloseHandle(InstanceMutex);
        InstanceMutex = nullptr;
    }
}

HostServiceTable* ProcessingServices(FilterTable* table) {
    return ValueAt(table, ValueKeepsServices) != 0 ? KeptServices : table->HostServices;
}

const FilterTable* ValuesTable(const FilterTable* table) {
    return ValueAt(table, ValueReadsOwnTable) != 0 ? &OwnTable : table;
}

uint32_t LifecycleMix(const FilterTable* table) {
    return ValueAt(table, ValueRemembersLifecycle) != 0 ? InitDigest ^ (UpdateDigest * 3u) : 0;
}

}  // namespace tarvex
