// The test's side of the test body's lifecycle journal (tarvex_journal.h):
// made before any body loads, it holds the shared record open for as long as
// the test reads it.
#pragma once

#include <windows.h>

#include <vector>

#include "testbody/tarvex_journal.h"

namespace fixture {

class JournalReader {
  public:
    JournalReader();
    ~JournalReader();
    JournalReader(const JournalReader&) = delete;
    JournalReader& operator=(const JournalReader&) = delete;

    bool Ready() const { return journal_ != nullptr; }
    tarvex::Journal& Shared() { return *journal_; }

    // Every entry noted so far, in sequence order.
    std::vector<tarvex::JournalEntry> Entries() const;
    // Sequence number of the first entry of `kind` noted by `module`, or of the
    // first end of thread `threadId`; -1 when there is none.
    int SequenceOf(tarvex::JournalKind kind, const void* module) const;
    int EndOfThread(uint32_t threadId) const;
    const tarvex::JournalEntry* Find(tarvex::JournalKind kind, const void* module) const;
    // Whether some entries were lost for want of room.
    bool Overflowed() const { return journal_->claimed > tarvex::JournalCapacity; }

  private:
    HANDLE mapping_ = nullptr;
    tarvex::Journal* journal_ = nullptr;
};

}  // namespace fixture
