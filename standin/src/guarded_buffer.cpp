/*
 * Allocates memory whose end lies against an inaccessible page, so that running past it faults at
 * once instead of corrupting something else. The constructor places data_ so that the rounded size
 * ends exactly at that page. block_ is the address to free and data_ the one to use; moves hand
 * over both and leave the source empty.
 */
#include "standin/guarded_buffer.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace standin {

GuardedBuffer::GuardedBuffer(size_t bytes) {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    const size_t page = info.dwPageSize;
    // Rounded to 16 so the start stays aligned; the end sits on the guard page.
    size_ = (bytes + 15) & ~static_cast<size_t>(15);
    // With 4096-byte pages, 100 bytes become a size of 112 on 1 page plus the guard page, and
    // data_ starts at offset 3984. For 0 bytes just the guard page is allocated.
    const size_t pages = (size_ + page - 1) / page;
    block_ = VirtualAlloc(nullptr, (pages + 1) * page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    DWORD old = 0;
    if (block_ == nullptr ||
        !VirtualProtect(static_cast<uint8_t*>(block_) + pages * page, page, PAGE_NOACCESS, &old)) {
        std::fprintf(stderr, "standin: cannot allocate %u bytes (error %lu)\n",
                     static_cast<unsigned>(bytes), GetLastError());
        std::abort();
    }
    data_ = static_cast<uint8_t*>(block_) + pages * page - size_;
}

GuardedBuffer::~GuardedBuffer() {
    Release();
}

GuardedBuffer::GuardedBuffer(GuardedBuffer&& other) noexcept
    : block_(std::exchange(other.block_, nullptr)),
      data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)) {}

GuardedBuffer& GuardedBuffer::operator=(GuardedBuffer&& other) noexcept {
    if (this != &other) {
        Release();
        block_ = std::exchange(other.block_, nullptr);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

// The range includes the padding from rounding up to 16. An empty buffer contains nothing.
bool GuardedBuffer::Contains(const void* p) const {
    auto* b = static_cast<const uint8_t*>(p);
    return data_ != nullptr && b >= data_ && b < data_ + size_;
}

void GuardedBuffer::Release() {
    if (block_ != nullptr) {
        // MEM_RELEASE requires the base address of the allocation and a size of 0, hence block_
        // and not data_.
        VirtualFree(block_, 0, MEM_RELEASE);
        block_ = nullptr;
        data_ = nullptr;
        size_ = 0;
    }
}

}  // namespace standin
