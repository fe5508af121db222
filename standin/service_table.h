// The stand-in host's HostServiceTable: 58 recording entries whose 232 bytes
// end at a page boundary followed by a no-access page, so any read past the
// entry at 228 faults. Every call is logged; each entry answers through a
// handler a test installs, or through the default answer.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "base/host_records.h"
#include "standin/frame_source.h"
#include "standin/service_log.h"

namespace standin {

// Called with the entry's arguments (for 208: the count word, then the
// words); must not throw: the caller is plug-in code.
using ServiceHandler = std::function<uint32_t(const std::vector<uint32_t>& args)>;

class ServiceTable {
  public:
    // Tables alive at the same time; each has entry functions of its own.
    static constexpr int MaxTables = 8;

    ServiceTable();
    ~ServiceTable();
    ServiceTable(const ServiceTable&) = delete;
    ServiceTable& operator=(const ServiceTable&) = delete;

    // Points at entry 0; only entries 0 to 57 are readable.
    HostServiceTable* Table() const { return table_; }

    ServiceLog& Log() { return log_; }
    FrameSource& Frames() { return frames_; }

    // The FilterTable the host drives. In the formula answer an argument
    // equal to its address counts as 0, so the answers do not depend on where
    // a module was loaded (the body alone and Brennik see the same numbers).
    void SetFilterTable(const FilterTable* table);

    void SetHandler(int offset, ServiceHandler handler);
    void ClearHandler(int offset);
    void ClearHandlers();

    // What an entry answers without a handler:
    //   176 (frame-cache request, args table, MaxWidth, MaxHeight, count,
    //       extra): 1. Whenever 176 answers non-zero (a handler's answer
    //       too), the frame source's cache grows to count frames.
    //   200 (frame service, args table, handle, frame, int32* w, int32* h):
    //       writes the frame's size through the pointers (when non-null) and
    //       returns the address of its source image (FrameSource::Fetch).
    //   204: calls its first argument, if non-null, as a cdecl function with
    //       (0, 1, second argument, third argument), and answers 1.
    //   any other: FormulaAnswer.
    uint32_t DefaultAnswer(int offset, const std::vector<uint32_t>& args);
    // 0x5000'0000 | offset << 16 | (sum of args & 0xFFFF), with the driven
    // FilterTable's address counted as 0.
    uint32_t FormulaAnswer(int offset, const std::vector<uint32_t>& args) const;

    // Handlers that threw (the entry then answered 0).
    int HandlerFailures() const;

    // Entry functions land here.
    uint32_t Serve(int index, std::vector<uint32_t> args, const void* argAddress,
                   const void* returnAddress);

  private:
    int slot_ = -1;
    void* block_ = nullptr;  // two pages: the table's, then the guard page
    HostServiceTable* table_ = nullptr;
    ServiceLog log_;
    FrameSource frames_;
    mutable std::mutex mutex_;
    std::map<int, ServiceHandler> handlers_;
    const FilterTable* filterTable_ = nullptr;
    int handlerFailures_ = 0;
};

}  // namespace standin
