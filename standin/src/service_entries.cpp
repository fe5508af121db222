/*
 * Generates, at compile time, one plain cdecl function for each pair of table slot and signature
 * index, so that a call through a bare function pointer still reaches the right ServiceTable
 * object. Slot and index are template arguments of the function; it gathers its argument words
 * into a vector and passes them to Enter, which finds the table in Slots and hands over to
 * ServiceTable::Serve. A null in Slots marks a free slot, whose entries answer 0.
 */
#include "standin/src/service_entries.h"

#include <windows.h>

#include <array>
#include <atomic>
#include <cstdarg>
#include <utility>
#include <vector>

#include "standin/service_signatures.h"
#include "standin/service_table.h"

namespace standin {
namespace {

std::atomic<ServiceTable*> Slots[ServiceTable::MaxTables];

// A 208 caller may pass anything as the count; read at most this many words.
constexpr uint32_t MaxVariadicWords = 64;

uint32_t Enter(int slot, int index, std::vector<uint32_t> args, const void* argAddress,
               const void* returnAddress) {
    ServiceTable* table = Slots[slot].load();
    if (table == nullptr) {
        return 0;
    }
    return table->Serve(index, std::move(args), argAddress, returnAddress);
}

// Ignores its number, so that expanding Word<I>... over n indices gives n parameters: for n = 3,
// Call(uint32_t, uint32_t, uint32_t).
template <size_t>
using Word = uint32_t;

template <int Slot, int Index, typename Seq>
struct FixedEntry;

template <int Slot, int Index, size_t... I>
struct FixedEntry<Slot, Index, std::index_sequence<I...>> {
    static uint32_t __cdecl Call(Word<I>... args) {
        return Enter(Slot, Index, std::vector<uint32_t>{args...}, nullptr,
                     __builtin_return_address(0));
    }
};

template <int Slot, int Index>
struct VariadicEntry {
    // The address of count is where the caller left its first argument: a
    // forwarder that tail-jumps here leaves it exactly where its own caller put it.
    static uint32_t __cdecl Call(uint32_t count, ...) {
        std::vector<uint32_t> args{count};
        va_list ap;
        va_start(ap, count);
        // The count itself is already in args, so a count of 200 reads 64 more words and leaves 65
        // in the vector.
        for (uint32_t i = 0; i < count && i < MaxVariadicWords; ++i) {
            args.push_back(va_arg(ap, uint32_t));
        }
        va_end(ap);
        return Enter(Slot, Index, std::move(args), &count, __builtin_return_address(0));
    }
};

template <int Slot, int Index>
void* EntryAddress() {
    constexpr int n = ServiceSignatures[Index].argCount;
    // The branch not taken is not instantiated, so the variadic marker never serves as a parameter
    // count.
    if constexpr (n == VariadicArgs) {
        return reinterpret_cast<void*>(&VariadicEntry<Slot, Index>::Call);
    } else {
        return reinterpret_cast<void*>(&FixedEntry<Slot, Index, std::make_index_sequence<n>>::Call);
    }
}

using EntryList = std::array<void*, ServiceEntryCount>;

template <int Slot, size_t... I>
EntryList MakeEntries(std::index_sequence<I...>) {
    return EntryList{EntryAddress<Slot, static_cast<int>(I)>()...};
}

template <size_t... S>
std::array<EntryList, ServiceTable::MaxTables> MakeAllEntries(std::index_sequence<S...>) {
    return {MakeEntries<static_cast<int>(S)>(std::make_index_sequence<ServiceEntryCount>{})...};
}

const std::array<EntryList, ServiceTable::MaxTables> AllEntries =
    MakeAllEntries(std::make_index_sequence<ServiceTable::MaxTables>{});

}  // namespace

void* const* SlotEntries(int slot) {
    return AllEntries[slot].data();
}

void BindSlot(int slot, ServiceTable* table) {
    Slots[slot].store(table);
}

int AcquireSlot(ServiceTable* table) {
    for (int s = 0; s < ServiceTable::MaxTables; ++s) {
        ServiceTable* expected = nullptr;
        // Testing and claiming are one atomic step, so two tables made at once cannot share a
        // slot. A failed exchange writes the occupant into expected, which is why it starts null
        // again for each slot.
        if (Slots[s].compare_exchange_strong(expected, table)) {
            return s;
        }
    }
    return -1;
}

}  // namespace standin
