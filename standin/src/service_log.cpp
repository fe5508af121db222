/*
 * Keeps the service calls in the order they were appended, behind one mutex. A call is recorded in
 * two steps: Append stores it and returns a ticket, and SetResult later uses the ticket to fill in
 * the result, so a call still running is already listed. Readers get copies, which later calls do
 * not change.
 */
#include "standin/service_log.h"

#include <utility>

namespace standin {

ServiceLog::Ticket ServiceLog::Append(ServiceCall call) {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(std::move(call));
    return Ticket{generation_, calls_.size() - 1};
}

void ServiceLog::SetResult(Ticket ticket, uint32_t result) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A call that began before a Clear has no entry any more.
    if (ticket.generation != generation_ || ticket.index >= calls_.size()) {
        return;
    }
    calls_[ticket.index].result = result;
    calls_[ticket.index].returned = true;
}

std::vector<ServiceCall> ServiceLog::Snapshot() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

std::vector<ServiceCall> ServiceLog::ByOffset(int offset) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<ServiceCall> out;
    for (const ServiceCall& c : calls_) {
        if (c.offset == offset) {
            out.push_back(c);
        }
    }
    return out;
}

size_t ServiceLog::Count(int offset) const {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t n = 0;
    for (const ServiceCall& c : calls_) {
        n += c.offset == offset ? 1 : 0;
    }
    return n;
}

size_t ServiceLog::Size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_.size();
}

std::map<int, size_t> ServiceLog::CountsByOffset() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::map<int, size_t> counts;
    for (const ServiceCall& c : calls_) {
        ++counts[c.offset];
    }
    return counts;
}

void ServiceLog::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
    // Makes older tickets stale. Without it, a call holding index 0 from before the Clear would
    // write its result into whichever call is appended first afterwards.
    ++generation_;
}

}  // namespace standin
