// A thread-safe record of every call that reached the stand-in host's
// services, in the order the calls began.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

namespace standin {

struct ServiceCall {
    int offset = 0;
    uint32_t threadId = 0;       // GetCurrentThreadId of the caller
    std::vector<uint32_t> args;  // for 208: the count word, then that many words
    uint32_t result = 0;
    bool returned = false;  // false while the call is still running
    // 208 only: where its first argument lay on the caller's stack. The words
    // there are the caller's only while the call runs: read them from a
    // handler. A forwarder that tail-jumps leaves them where its own caller
    // pushed them, and returnAddress then lies in that caller, not in the
    // forwarder's module.
    const void* argAddress = nullptr;
    const void* returnAddress = nullptr;  // where the entry returned to
};

class ServiceLog {
  public:
    struct Ticket {
        uint64_t generation;
        size_t index;
    };

    Ticket Append(ServiceCall call);
    void SetResult(Ticket ticket, uint32_t result);

    std::vector<ServiceCall> Snapshot() const;
    std::vector<ServiceCall> ByOffset(int offset) const;
    size_t Count(int offset) const;
    size_t Size() const;
    std::map<int, size_t> CountsByOffset() const;
    void Clear();

  private:
    mutable std::mutex mutex_;
    uint64_t generation_ = 0;
    std::vector<ServiceCall> calls_;
};

}  // namespace standin
