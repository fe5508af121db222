// The temporal filter: frame n with radius R reads the frames n - R .. n + R
// of the host, the way a temporal denoiser does. At every processing call it
// first asks the host's frame cache for 2R + 1 frames, then fetches each
// frame through the frame service (an index outside the clip is clamped to
// its first or last frame), keeping only the addresses, and only after its
// last fetch reads every byte of every fetched frame: each byte of Image gets
// the sum of that byte of all of them, and a hash of all their bytes is mixed
// into every processed byte. A single wrong byte of any fetched frame, padding
// included, changes the output; so does a frame the host dropped from its
// cache while the body still held its address.
#include <algorithm>
#include <cstring>

#include "body_internal.h"

namespace tarvex {
namespace {

using U = uint32_t;
using CacheRequest = int32_t(__cdecl*)(U, U, U, U, U);
using FrameService = U(__cdecl*)(U, U, U, U, U);

constexpr int CacheRequestIndex = 176 / 4;
constexpr int FrameServiceIndex = 200 / 4;
constexpr int MaxFrames = 2 * MaxTemporalRadius + 1;

struct Fetched {
    const uint8_t* image;
    int32_t width;
    int32_t height;
};

// Like the body's other working state, one set for the whole module.
Fetched Frames[MaxFrames];

U Addr(const void* p) {
    return static_cast<U>(reinterpret_cast<uintptr_t>(p));
}

// Each step is a bijection of the state for a fixed word and of the word for
// a fixed state, so a single changed word always changes the result.
struct FrameHash {
    uint32_t state = 0x9747B28Cu;
    void Add(uint32_t word) {
        state = (state ^ word) * 0x01000193u;
        state = (state << 13) | (state >> 19);
    }
    void AddBytes(const uint8_t* bytes, size_t count) {
        size_t i = 0;
        for (; i + 4 <= count; i += 4) {
            uint32_t word;
            std::memcpy(&word, bytes + i, 4);
            Add(word);
        }
        for (; i < count; ++i) {
            Add(0x100u | bytes[i]);
        }
    }
};

}  // namespace

uint32_t TemporalMix(FilterTable* table, FrameProcInfo* info) {
    const int32_t radius = std::min(ValueAt(table, ValueTemporalRadius), MaxTemporalRadius);
    if (radius <= 0) {
        return 0;
    }
    const int count = 2 * radius + 1;
    HostServiceTable* services = ProcessingServices(table);
    const U t = Addr(table);
    FrameHash hash;
    if (services->entries[FrameServiceIndex] == nullptr) {
        hash.Add(0xF00D0200u);
        return hash.state;
    }
    if (services->entries[CacheRequestIndex] != nullptr) {
        reinterpret_cast<CacheRequest>(services->entries[CacheRequestIndex])(
            t, static_cast<U>(info->MaxWidth), static_cast<U>(info->MaxHeight),
            static_cast<U>(count), 0);
    }
    const auto fetch = reinterpret_cast<FrameService>(services->entries[FrameServiceIndex]);
    const int32_t last = std::max(info->FrameCount - 1, 0);
    for (int k = 0; k < count; ++k) {
        const int64_t wanted = static_cast<int64_t>(info->Frame) - radius + k;
        const int32_t frame = static_cast<int32_t>(std::clamp<int64_t>(wanted, 0, last));
        Fetched& f = Frames[k];
        f.width = 0;
        f.height = 0;
        f.image = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(
            fetch(t, info->HostHandle, static_cast<U>(frame), Addr(&f.width), Addr(&f.height))));
    }

    // Every fetch is done: only now are the frames read.
    const int32_t lineBytes = std::max(info->LineBytes, 0);
    for (int k = 0; k < count; ++k) {
        const Fetched& f = Frames[k];
        hash.Add(static_cast<U>(f.width));
        hash.Add(static_cast<U>(f.height));
        if (f.image == nullptr) {
            hash.Add(0xF00D0000u);
            continue;
        }
        const int32_t rows = std::max(f.height, 0);
        hash.AddBytes(f.image, static_cast<size_t>(rows) * static_cast<size_t>(lineBytes));
        const int32_t shared = std::min(rows, info->Height);
        for (int32_t y = 0; y < shared && info->Image != nullptr; ++y) {
            const size_t row = static_cast<size_t>(y) * static_cast<size_t>(lineBytes);
            for (int32_t i = 0; i < lineBytes; ++i) {
                info->Image[row + i] =
                    static_cast<uint8_t>(info->Image[row + i] + f.image[row + i]);
            }
        }
    }
    return hash.state;
}

}  // namespace tarvex
