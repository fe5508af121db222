// A block of committed pages whose last byte is followed by a no-access page,
// so a write past the end faults at once instead of corrupting the heap.
#pragma once

#include <cstddef>
#include <cstdint>

namespace standin {

class GuardedBuffer {
  public:
    GuardedBuffer() = default;
    explicit GuardedBuffer(size_t bytes);
    ~GuardedBuffer();
    GuardedBuffer(GuardedBuffer&& other) noexcept;
    GuardedBuffer& operator=(GuardedBuffer&& other) noexcept;
    GuardedBuffer(const GuardedBuffer&) = delete;
    GuardedBuffer& operator=(const GuardedBuffer&) = delete;

    uint8_t* Data() const { return data_; }
    size_t Size() const { return size_; }
    bool Contains(const void* p) const;

  private:
    void* block_ = nullptr;
    uint8_t* data_ = nullptr;
    size_t size_ = 0;
    void Release();
};

}  // namespace standin
