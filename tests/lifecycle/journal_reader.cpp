/*
 * Opens a shared memory block named after the current process and reads the entries that test
 * bodies write into it. The constructor maps it and the destructor releases it; a failure on the
 * way leaves the journal pointer null, so Ready must be checked before any other call.
 */
#include "tests/lifecycle/journal_reader.h"

#include <cstdio>

namespace fixture {

JournalReader::JournalReader() {
    char name[64];
    std::snprintf(name, sizeof name, tarvex::JournalMappingFormat,
                  static_cast<unsigned long>(GetCurrentProcessId()));
    // Backed by the paging file, so a new block starts zeroed; if the name already exists, this
    // opens the existing one.
    mapping_ = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                  sizeof(tarvex::Journal), name);
    if (mapping_ != nullptr) {
        journal_ = static_cast<tarvex::Journal*>(MapViewOfFile(mapping_, FILE_MAP_WRITE, 0, 0, 0));
    }
}

JournalReader::~JournalReader() {
    if (journal_ != nullptr) {
        UnmapViewOfFile(journal_);
    }
    if (mapping_ != nullptr) {
        CloseHandle(mapping_);
    }
}

std::vector<tarvex::JournalEntry> JournalReader::Entries() const {
    // The claimed count can pass the capacity: with room for 4 and 6 claimed, only 4 entries exist
    // to read.
    const int count =
        journal_->claimed < tarvex::JournalCapacity ? journal_->claimed : tarvex::JournalCapacity;
    return std::vector<tarvex::JournalEntry>(journal_->entries, journal_->entries + count);
}

// The result points into the mapped view and dies with this reader.
const tarvex::JournalEntry* JournalReader::Find(tarvex::JournalKind kind,
                                                const void* module) const {
    const int count =
        journal_->claimed < tarvex::JournalCapacity ? journal_->claimed : tarvex::JournalCapacity;
    for (int i = 0; i < count; ++i) {
        const tarvex::JournalEntry& e = journal_->entries[i];
        if (e.kind == kind && e.module == module) {
            return &e;
        }
    }
    return nullptr;
}

int JournalReader::SequenceOf(tarvex::JournalKind kind, const void* module) const {
    const tarvex::JournalEntry* e = Find(kind, module);
    return e != nullptr ? e->sequence : -1;
}

int JournalReader::EndOfThread(uint32_t threadId) const {
    for (const tarvex::JournalEntry& e : Entries()) {
        if (e.kind == tarvex::JournalThreadEnd && e.threadId == threadId) {
            return e.sequence;
        }
    }
    return -1;
}

}  // namespace fixture
