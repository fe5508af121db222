/*
 * Builds the table of service functions a filter calls and answers those calls. Each object takes
 * a slot and copies that slot's entry addresses into protected memory. Serve handles a call by its
 * index: it logs the call, picks up an interjection and a handler under the mutex, runs them with
 * the mutex free, falls back to DefaultAnswer when there is no handler, and records the result.
 * The setters share that mutex, so they may be used while calls arrive from other threads.
 */
#include "standin/service_table.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "base/service_table.h"
#include "standin/service_signatures.h"
#include "standin/src/service_entries.h"

namespace standin {
namespace {

// Serve counts 4 bytes to an entry, so 232 bytes are 58 entries at offsets 0 to 228.
constexpr size_t EntryBytes = ServiceEntryCount * sizeof(ServiceEntry);
static_assert(EntryBytes == 232);

using Function204 = int32_t(__cdecl*)(uint32_t, uint32_t, uint32_t, uint32_t);

[[noreturn]] void Die(const char* what) {
    std::fprintf(stderr, "standin: %s (error %lu)\n", what, GetLastError());
    std::abort();
}

}  // namespace

ServiceTable::ServiceTable() {
    slot_ = AcquireSlot(this);
    if (slot_ < 0) {
        Die("every service table slot is in use");
    }
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    const size_t page = info.dwPageSize;
    block_ = VirtualAlloc(nullptr, 2 * page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (block_ == nullptr) {
        Die("cannot allocate the service table");
    }
    // The table ends exactly where the no-access page begins, so reading past its last entry
    // faults at once. With 4096-byte pages it starts at 4096 - 232 = 3864.
    uint8_t* guard = static_cast<uint8_t*>(block_) + page;
    table_ = reinterpret_cast<HostServiceTable*>(guard - EntryBytes);
    std::memcpy(table_, SlotEntries(slot_), EntryBytes);
    DWORD old = 0;
    // Read-only too, so that nobody rewrites the host's own table unnoticed.
    if (!VirtualProtect(guard, page, PAGE_NOACCESS, &old) ||
        !VirtualProtect(block_, page, PAGE_READONLY, &old)) {
        Die("cannot protect the service table");
    }
}

// Unbinding comes first, so an entry called late answers 0 instead of reaching a destroyed object.
ServiceTable::~ServiceTable() {
    BindSlot(slot_, nullptr);
    VirtualFree(block_, 0, MEM_RELEASE);
}

void ServiceTable::SetFilterTable(const FilterTable* table, const FilterTable* copy) {
    std::lock_guard<std::mutex> lock(mutex_);
    filterTable_ = table;
    copyTable_ = copy;
}

void ServiceTable::SetCacheGrantLimit(int32_t frames) {
    std::lock_guard<std::mutex> lock(mutex_);
    cacheGrantLimit_ = std::max(frames, 0);
}

int32_t ServiceTable::CacheGrantLimit() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return cacheGrantLimit_;
}

// One interjection waits per offset; a second one replaces it, even if the first was meant for
// another thread.
void ServiceTable::InterjectOnce(int offset, uint32_t threadId, std::function<void()> action) {
    std::lock_guard<std::mutex> lock(mutex_);
    interjections_[offset] = Interjection{threadId, std::move(action)};
}

void ServiceTable::SetHandler(int offset, ServiceHandler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    handlers_[offset] = std::move(handler);
}

void ServiceTable::ClearHandler(int offset) {
    std::lock_guard<std::mutex> lock(mutex_);
    handlers_.erase(offset);
}

void ServiceTable::ClearHandlers() {
    std::lock_guard<std::mutex> lock(mutex_);
    handlers_.clear();
}

int ServiceTable::HandlerFailures() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return handlerFailures_;
}

// Gives a repeatable answer built from the offset and the arguments. Table addresses count as 0,
// as they can differ from run to run and between table and copy. Offset 8 with the arguments 5,
// the table and 0x10002 sums to 0x10007, keeps 0x0007 and gives 0x50080007.
uint32_t ServiceTable::FormulaAnswer(int offset, const std::vector<uint32_t>& args) const {
    const auto address = [](const FilterTable* t) {
        return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(t));
    };
    uint32_t tables[2];
    {
        std::lock_guard<std::mutex> lock(mutex_);
        tables[0] = address(filterTable_);
        tables[1] = address(copyTable_);
    }
    uint32_t sum = 0;
    for (uint32_t a : args) {
        const bool isTable = a != 0 && (a == tables[0] || a == tables[1]);
        sum += isTable ? 0 : a;
    }
    return 0x5000'0000u | (static_cast<uint32_t>(offset) << 16) | (sum & 0xFFFFu);
}

// Must be called with the mutex free: the cache request and the default branch lock it themselves,
// and a std::mutex can't be locked twice by one thread. Missing arguments read as 0.
uint32_t ServiceTable::DefaultAnswer(int offset, const std::vector<uint32_t>& args) {
    auto arg = [&args](size_t i) { return i < args.size() ? args[i] : 0u; };
    switch (offset) {
        case CacheRequestOffset:
            return CacheGrantLimit() == 0 ? 0 : 1;
        case FrameServiceOffset: {
            auto* width = reinterpret_cast<int32_t*>(static_cast<uintptr_t>(arg(3)));
            auto* height = reinterpret_cast<int32_t*>(static_cast<uintptr_t>(arg(4)));
            const uint8_t* image = frames_.Fetch(static_cast<int32_t>(arg(2)), width, height);
            return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(image));
        }
        case RunFunctionOffset: {
            auto fn = reinterpret_cast<Function204>(static_cast<uintptr_t>(arg(0)));
            if (fn != nullptr) {
                fn(0, 1, arg(1), arg(2));
            }
            return 1;
        }
        default:
            return FormulaAnswer(offset, args);
    }
}

uint32_t ServiceTable::Serve(int index, std::vector<uint32_t> args, const void* argAddress,
                             const void* returnAddress) {
    // Plug-in code is the caller: nothing may escape from here.
    const int offset = 4 * index;
    try {
        const uint32_t threadId = GetCurrentThreadId();
        ServiceCall call;
        call.offset = offset;
        call.threadId = threadId;
        call.args = args;
        call.argAddress = argAddress;
        call.returnAddress = returnAddress;
        // Logged before anything runs, so calls nested inside this one come later in the log; the
        // ticket lets the result be filled in afterwards.
        ServiceLog::Ticket ticket = log_.Append(std::move(call));

        ServiceHandler handler;
        std::function<void()> interjection;
        int32_t grantLimit;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            auto it = handlers_.find(offset);
            if (it != handlers_.end()) {
                handler = it->second;
            }
            auto in = interjections_.find(offset);
            if (in != interjections_.end() && in->second.threadId == threadId) {
                // Taken out before it runs, so a nested call to the same service doesn't set it
                // off again.
                interjection = std::move(in->second.action);
                interjections_.erase(in);
            }
            grantLimit = cacheGrantLimit_;
        }
        // No lock is held here: an interjection or a handler may call back
        // into the plug-in, which may call services again, from this thread
        // or from others.
        if (interjection) {
            interjection();
        }
        uint32_t result = handler ? handler(args) : DefaultAnswer(offset, args);
        // The frame cache grows to any count the host said yes to, whoever
        // answered for it, but never past what the host grants.
        if (offset == CacheRequestOffset && result != 0 && args.size() > 3) {
            frames_.AcceptCacheRequest(std::min(static_cast<int32_t>(args[3]), grantLimit));
        }
        log_.SetResult(ticket, result);
        return result;
    } catch (...) {
        // Unwinding has already released the lock taken inside the try block, so locking here
        // can't deadlock.
        std::lock_guard<std::mutex> lock(mutex_);
        ++handlerFailures_;
        return 0;
    }
}

}  // namespace standin
