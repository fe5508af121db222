// A call of a host service entry whose offset is known only at run time, as
// when a call made on a worker's thread is made again on the host's thread:
// the entry gets exactly the words it takes, in order.
#pragma once

#include <cstdint>

#include "base/host_records.h"
#include "base/service_table.h"

// Words handed on for the entry that takes any number of them (208): its
// callee reads what it needs, so a caller may pass up to this many.
constexpr int AnyWordsCarried = 16;
// The most words any call carries.
constexpr int MaxCallWords = AnyWordsCarried;

// The words a call of the entry at offset carries: the entry's own count, or
// AnyWordsCarried for the one that takes any number.
constexpr int CallWords(int offset) {
    const int count = ServiceArgCount(offset);
    return count >= 0 ? count : AnyWordsCarried;
}
static_assert(CallWords(AnyWordsOffset) == AnyWordsCarried);
static_assert(CallWords(228) == 11 && 11 <= MaxCallWords);

// Any thread. Calls entry (the function at offset of some service table) with
// the first CallWords(offset) words and answers its result.
uint32_t CallServiceEntry(ServiceEntry entry, int offset, const uint32_t* words);
