// The stand-in host's HostServiceTable: 58 recording entries whose 232 bytes
// end at a page boundary followed by a no-access page, so any read past the
// entry at 228 faults. Every call is logged; each entry answers through a
// handler a test installs, or through the default answer.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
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

    // The FilterTable the host drives, and the host's own copy of it if it
    // keeps one (Host's copy table). In the formula answer an argument equal
    // to either address counts as 0, so the answers do not depend on where a
    // module was loaded (the body alone and Brennik see the same numbers).
    void SetFilterTable(const FilterTable* table, const FilterTable* copy = nullptr);

    void SetHandler(int offset, ServiceHandler handler);
    void ClearHandler(int offset);
    void ClearHandlers();

    // Host behaviours a test can switch on, one line each:
    // - SetCacheGrantLimit(n): the host's frame cache grows to at most n frames on
    //   a frame-cache request (176): a larger request is answered 1 but cut to n;
    //   n = 0 refuses every request (answer 0, the cache keeps its size).
    static constexpr int32_t GrantEveryRequest = std::numeric_limits<int32_t>::max();
    void SetCacheGrantLimit(int32_t frames);
    int32_t CacheGrantLimit() const;
    // - InterjectOnce(offset, thread, action): at the next call of the entry at
    //   offset made on that thread, action runs before the entry answers (a host
    //   that calls back into the filter from inside a service; Host uses it for
    //   a nested processing call).
    void InterjectOnce(int offset, uint32_t threadId, std::function<void()> action);

    // What an entry answers without a handler:
    //   176 (frame-cache request, args table, MaxWidth, MaxHeight, count,
    //       extra): 1, or 0 under a grant limit of 0. Whenever 176 answers
    //       non-zero (a handler's answer too), the frame source's cache grows
    //       to count frames, or to the grant limit if that is smaller.
    //   200 (frame service, args table, handle, frame, int32* w, int32* h):
    //       writes the frame's size through the pointers (when non-null; for a
    //       frame it has no image of, as FrameSource's MissingFrameSize says)
    //       and returns the address of its source image (FrameSource::Fetch).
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
    struct Interjection {
        uint32_t threadId;
        std::function<void()> action;
    };
    std::map<int, Interjection> interjections_;
    const FilterTable* filterTable_ = nullptr;
    const FilterTable* copyTable_ = nullptr;
    int32_t cacheGrantLimit_ = GrantEveryRequest;
    int handlerFailures_ = 0;
};

}  // namespace standin
