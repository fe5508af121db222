#include "base/service_call.h"

#include <array>
#include <cstddef>
#include <utility>

namespace {

// Calls a function of Count words with the first Count of `words`.
template <std::size_t... I>
uint32_t CallWith(ServiceEntry entry, const uint32_t* words, std::index_sequence<I...>) {
    return reinterpret_cast<ServiceFn<sizeof...(I)>>(entry)(words[I]...);
}

template <std::size_t... Count>
constexpr auto MakeCallers(std::index_sequence<Count...>) {
    using Caller = uint32_t (*)(ServiceEntry, const uint32_t*);
    return std::array<Caller, sizeof...(Count)>{[](ServiceEntry entry, const uint32_t* words) {
        return CallWith(entry, words, std::make_index_sequence<Count>());
    }...};
}

// One caller per word count, 0 to MaxCallWords.
constexpr auto Callers = MakeCallers(std::make_index_sequence<MaxCallWords + 1>());

}  // namespace

uint32_t CallServiceEntry(ServiceEntry entry, int offset, const uint32_t* words) {
    return Callers[static_cast<std::size_t>(CallWords(offset))](entry, words);
}
