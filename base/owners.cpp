#include "base/owners.h"

#include <windows.h>

#include <cstring>

void PageBuffer::Commit(uint32_t newSize) {
    if (newSize == 0) {
        if (address_ != nullptr) {
            VirtualFree(address_, 0, MEM_RELEASE);
        }
        address_ = nullptr;
        size_ = 0;
        return;
    }
    if (newSize == size_) {
        memset(address_, 0, size_);
        return;
    }
    Reset();
    address_ = static_cast<uint8_t*>(VirtualAlloc(nullptr, newSize, MEM_COMMIT, PAGE_READWRITE));
    // Without a block the size must read 0, or a later Commit would fill nothing.
    size_ = address_ != nullptr ? newSize : 0;
}

void PageBuffer::Reset() {
    if (address_ != nullptr && VirtualFree(address_, 0, MEM_RELEASE)) {
        address_ = nullptr;
        size_ = 0;
    }
}
