// The module's part in the lifecycle journal (tarvex_journal.h): the module
// entry notes loads, unloads and the ends of threads; the callbacks note
// themselves through NoteLifecycle.
#include <windows.h>
// windows.h first: Toolhelp builds on its types.
#include <tlhelp32.h>

#include <cstdio>
#include <cstring>

#include "body_internal.h"
#include "testbody/tarvex_journal.h"

namespace tarvex {
namespace {

// Writes this module's events into a journal held in a named mapping, so modules of one process
// that open the same name add to one list. Loading opens it and notes the load; after that, events
// pass through Note, which claims a slot and fills the common fields, and callers add the rest to
// the entry it returns. Without a mapping Shared stays null and events are dropped, while the
// callbacks still answer.
HANDLE JournalMapping = nullptr;
Journal* Shared = nullptr;
HMODULE Self = nullptr;

uint32_t ThreadsNow() {
    uint32_t count = 0;
    // The thread snapshot covers the whole system whatever process id is passed, hence the owner
    // test in the loop.
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        return 0;
    }
    THREADENTRY32 entry{};
    // Thread32First fails unless dwSize is set beforehand.
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        count += entry.th32OwnerProcessID == GetCurrentProcessId() ? 1 : 0;
    }
    CloseHandle(snapshot);
    return count;
}

JournalEntry* Note(JournalKind kind, uint32_t threadId) {
    if (Shared == nullptr) {
        return nullptr;
    }
    // The interlocked increment gives each caller its own slot: the first gets index 0 and
    // sequence 1. The count keeps growing past JournalCapacity, but those events get no entry.
    const LONG index = InterlockedIncrement(reinterpret_cast<LONG*>(&Shared->claimed)) - 1;
    if (index >= JournalCapacity) {
        return nullptr;
    }
    JournalEntry& e = Shared->entries[index];
    e = JournalEntry{};
    e.sequence = index + 1;
    e.kind = kind;
    e.module = Self;
    e.threadId = threadId;
    return &e;
}

void OpenJournal(HMODULE module) {
    Self = module;
    char name[64];
    std::snprintf(name, sizeof name, JournalMappingFormat,
                  static_cast<unsigned long>(GetCurrentProcessId()));
    JournalMapping =
        CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(Journal), name);
    if (JournalMapping == nullptr) {
        return;
    }
    Shared = static_cast<Journal*>(MapViewOfFile(JournalMapping, FILE_MAP_WRITE, 0, 0, 0));
    // A nonzero word already in the journal replaces the table's Reserved100; a newly created
    // mapping is all zeros and leaves it alone.
    if (Shared != nullptr && Shared->ownTable100 != 0) {
        OwnTable.Reserved100 = Shared->ownTable100;
    }
    Note(JournalLoad, GetCurrentThreadId());
}

void CloseJournal() {
    // Must come before the unmapping, as Note writes through Shared.
    Note(JournalUnload, GetCurrentThreadId());
    if (Shared != nullptr) {
        UnmapViewOfFile(Shared);
        Shared = nullptr;
    }
    if (JournalMapping != nullptr) {
        CloseHandle(JournalMapping);
        JournalMapping = nullptr;
    }
}

}  // namespace

int32_t CopyNumber() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(Self, path, sizeof path);
    // A length equal to the buffer size means the path was cut short, so its end can't be trusted
    // as the name.
    if (length == 0 || length >= sizeof path) {
        return 0;
    }
    const char* name = path + length;
    while (name > path && name[-1] != '\\' && name[-1] != '/') {
        --name;
    }
    int number = 0;
    char rest[8] = {};
    // "tarvex-3.dll" gives 3 and ".dll", so 3; "tarvex-3.dll.bak" leaves ".dll.ba" and gives 0.
    // The width 7 keeps room for the terminator in rest.
    return std::sscanf(name, "tarvex-%d%7s", &number, rest) == 2 && std::strcmp(rest, ".dll") == 0
               ? number
               : 0;
}

void NoteTableRequest() {
    if (JournalEntry* e = Note(JournalTable, GetCurrentThreadId())) {
        e->threads = Shared->countThreads != 0 ? ThreadsNow() : 0;
    }
}

int32_t NoteLifecycle(JournalKind kind, const FilterTable* table, int32_t result) {
    // Copy 2 turns a result of 1 into 0x02000001. This is done before noting, so the journal holds
    // what the callback returns, and a full journal doesn't change the answer.
    if (Shared != nullptr && Shared->markCopyResults != 0) {
        result += static_cast<int32_t>(static_cast<uint32_t>(CopyNumber()) << 24);
    }
    if (JournalEntry* e = Note(kind, GetCurrentThreadId())) {
        e->threads = Shared->countThreads != 0 ? ThreadsNow() : 0;
        e->table100 = table->Reserved100;
        e->result = result;
    }
    return result;
}

}  // namespace tarvex

// Under the loader's lock: only kernel calls, no waits.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    switch (reason) {
        case DLL_PROCESS_ATTACH:
            tarvex::OpenJournal(instance);
            break;
        case DLL_PROCESS_DETACH:
            tarvex::CloseJournal();
            break;
        case DLL_THREAD_DETACH:
            // Thread detach runs on the ending thread itself, so the current id is the one to
            // note.
            tarvex::Note(tarvex::JournalThreadEnd, GetCurrentThreadId());
            break;
        default:
            break;
    }
    return TRUE;
}
