// A block of whole pages committed from the system, never from the heap, and
// owned by this record: given back when it is released or destroyed.
#pragma once

#include <cstdint>

class PageBuffer {
  public:
    constexpr PageBuffer() = default;
    PageBuffer(const PageBuffer&) = delete;
    PageBuffer& operator=(const PageBuffer&) = delete;
    ~PageBuffer() { Release(); }

    // 0 gives the block back; the current size keeps the block and zero-fills
    // it; any other size replaces it with a fresh, zero-filled one.
    void Reserve(uint32_t newSize);
    void Release();

    uint8_t* address = nullptr;
    uint32_t size = 0;
};
