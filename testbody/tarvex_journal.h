// The lifecycle journal: one record shared by every test body module of a
// process, in which each module notes, in one numbered sequence across all of
// them, its load and unload, the requests for its table, each of its
// lifecycle callbacks (as it returns) and the end of every thread of the
// process. So a
// test can check the order of events across modules (a copy's exit against the
// end of its worker thread, the main body's free against the copies', ...).
//
// The record lives in a file mapping named by JournalMappingFormat with the
// process id. A test creates it before any body loads and keeps it open as
// long as it reads (Wine drops a mapping's name when its last handle closes);
// a module finding none creates one of its own, which nobody reads. Plain
// data only, as the probe: it means the same on both sides of the boundary.
#pragma once

#include <cstdint>
#include <type_traits>

namespace tarvex {

constexpr const char* JournalMappingFormat = "TarvexJournal-%lu";
constexpr int JournalCapacity = 2048;

enum JournalKind : int32_t {
    JournalLoad = 1,    // the module's process attach
    JournalUnload = 2,  // its process detach
    JournalTable = 3,   // its GetFilterTable was called
    JournalInit = 4,    // its init, update or exit callback, as it returns
    JournalUpdate = 5,
    JournalExit = 6,
    JournalThreadEnd = 7,  // a thread of the process ends (noted by every module loaded then)
};

struct JournalEntry {
    int32_t sequence;   // 1, 2, ... across every module of the process
    int32_t kind;       // JournalKind
    void* module;       // the module that noted it
    uint32_t threadId;  // the thread it happened on (for JournalThreadEnd: the one ending)
    uint32_t threads;  // with countThreads: threads of the process then (callbacks, table requests)
    uint32_t table100;  // lifecycle callbacks: the field at +100 of the table they received
    int32_t result;     // lifecycle callbacks: what the callback is about to answer
};

struct Journal {
    // Set by the test before the bodies load.
    uint32_t ownTable100;     // each module writes it at +100 of its own table when it loads
    int32_t markCopyResults;  // non-zero: copy tarvex-N.dll adds N << 24 to its lifecycle results
    // Non-zero: entries count the process's threads. A count is a snapshot of
    // every thread, which under Wine costs tens of milliseconds.
    int32_t countThreads;
    // Entries claimed so far; beyond JournalCapacity they are counted but lost.
    int32_t claimed;
    JournalEntry entries[JournalCapacity];
};

static_assert(std::is_trivially_copyable_v<Journal> && std::is_standard_layout_v<Journal>);

}  // namespace tarvex
