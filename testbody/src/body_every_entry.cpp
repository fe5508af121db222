// Every entry of the host's service table, called from a processing call:
// the way a body that uses more of the host than the test body's usual
// services meets whatever table it was given. Each call has its entry's own
// number of words, made from the frame so a test can tell the calls of one
// frame from another's, with the body's own FilterTable in some of them, as
// bodies pass it where a service wants "the filter". The results show in
// the output.
#include <utility>

#include "body_internal.h"
// The host interface's entries with their word counts, as the stand-in host
// knows them: an account of its own, apart from the plug-in's, so a wrong
// count on either side shows.
#include "standin/service_signatures.h"

namespace tarvex {
namespace {

using U = uint32_t;

template <size_t>
using Word = U;

// Calls an entry of Count words with the first Count of words.
template <size_t... I>
U CallWithWords(void* entry, const U* words, std::index_sequence<I...>) {
    return reinterpret_cast<U(__cdecl*)(Word<I>...)>(entry)(words[I]...);
}

template <size_t... Count>
U CallEntry(void* entry, int count, const U* words, std::index_sequence<Count...>) {
    U result = 0;
    // One of these calls runs: the one of the entry's own count.
    ((count == static_cast<int>(Count)
          ? (result = CallWithWords(entry, words, std::make_index_sequence<Count>()), 0)
          : 0),
     ...);
    return result;
}

struct Mixer {
    uint32_t hash = 0x2166A9E7u;
    void Add(uint32_t v) {
        hash = (hash ^ v) * 0x01000193u;
        hash = (hash << 11) | (hash >> 21);
    }
};

U Addr(const void* p) {
    return static_cast<U>(reinterpret_cast<uintptr_t>(p));
}

void FillWords(U* words, int count, int32_t frame, int offset, U table, int firstPosition) {
    for (int p = 0; p < count; ++p) {
        const int position = firstPosition + p;
        words[p] = EveryEntryTableAt(frame, offset, position, count)
                       ? table
                       : EveryEntryWord(frame, offset, position);
    }
}

}  // namespace

uint32_t EveryEntryMix(FilterTable* table, const FrameProcInfo* info) {
    if (ValueAt(table, ValueEveryEntry) == 0) {
        return 0;
    }
    HostServiceTable* services = ProcessingServices(table);
    const U t = Addr(table);
    const int32_t frame = info->Frame;
    Mixer mix;
    for (const standin::ServiceSignature& s : standin::ServiceSignatures) {
        if (EveryEntrySkips(s.offset)) {
            continue;
        }
        void* entry = services->entries[s.offset / 4];
        if (entry == nullptr) {
            mix.Add(0xDEAD0000u | static_cast<U>(s.offset));
            continue;
        }
        if (s.argCount == standin::VariadicArgs) {
            for (const int count : EveryEntryCounts208) {
                U words[1 + EveryEntryWords208];
                words[0] = static_cast<U>(count);
                FillWords(words + 1, EveryEntryWords208, frame, s.offset, t, 0);
                mix.Add(CallWithWords(entry, words,
                                      std::make_index_sequence<1 + EveryEntryWords208>()));
            }
            continue;
        }
        U words[standin::MaxServiceArgs];
        FillWords(words, s.argCount, frame, s.offset, t, 0);
        if (s.offset == 144) {
            words[0] = t;
        } else if (s.offset == 180) {
            words[0] = t;
            words[1] = info->HostHandle;
        }
        mix.Add(CallEntry(entry, s.argCount, words,
                          std::make_index_sequence<standin::MaxServiceArgs + 1>()));
    }
    return mix.hash;
}

}  // namespace tarvex
