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
    uint64_t h = 0xCBF29CE484222325ull;
    size_t i = 0;
    for (; i + 4 <= bytes; i += 4) {
        uint32_t w;
        std::memcpy(&w, data + i, 4);
        h = (h ^ w) * 0x100000001B3ull;
    }
    for (; i < bytes; ++i) {
        h = (h ^ data[i]) * 0x100000001B3ull;
    }
    return h;
}

}  // namespace standin
