// Orders in which the clip driver asks for frames, and the checksum it keeps
// of every output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace standin {

enum class Order { Sequential, Reverse, Random };

// All frames 0..frameCount-1 once each; Random is a shuffle fixed by seed.
std::vector<int32_t> MakeOrder(Order order, int32_t frameCount, uint32_t seed = 1);

// A 64-bit checksum (four interleaved FNV-1a lanes); equal bytes, equal sums.
uint64_t Checksum(const uint8_t* data, size_t bytes);

}  // namespace standin
