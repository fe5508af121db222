#include "standin/clip_order.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace standin {

std::vector<int32_t> MakeOrder(Order order, int32_t frameCount, uint32_t seed) {
    std::vector<int32_t> frames(frameCount > 0 ? static_cast<size_t>(frameCount) : 0);
    std::iota(frames.begin(), frames.end(), 0);
    if (order == Order::Reverse) {
        std::reverse(frames.begin(), frames.end());
    } else if (order == Order::Random) {
        // Own generator, so the order is the same with every run time.
        uint32_t state = seed * 2654435761u + 1;
        for (size_t i = frames.size(); i > 1; --i) {
            state = state * 1664525u + 1013904223u;
            std::swap(frames[i - 1], frames[(state >> 8) % i]);
        }
    }
    return frames;
}

uint64_t Checksum(const uint8_t* data, size_t bytes) {
    // Four 32-bit FNV-1a lanes over interleaved words: 64-bit multiplies are
    // slow on this target, and full-HD frames are checksummed by the benchmark.
    uint32_t lane[4] = {0x811C9DC5u, 0x811C9DC5u ^ 1, 0x811C9DC5u ^ 2, 0x811C9DC5u ^ 3};
    size_t i = 0;
    for (; i + 16 <= bytes; i += 16) {
        for (int k = 0; k < 4; ++k) {
            uint32_t w;
            std::memcpy(&w, data + i + 4 * k, 4);
            lane[k] = (lane[k] ^ w) * 16777619u;
        }
    }
    for (; i < bytes; ++i) {
        lane[i % 4] = (lane[i % 4] ^ data[i]) * 16777619u;
    }
    uint64_t h = 0xCBF29CE484222325ull ^ bytes;
    for (uint32_t l : lane) {
        h = (h ^ l) * 0x100000001B3ull;
    }
    return h;
}

}  // namespace standin
