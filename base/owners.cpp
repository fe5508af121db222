#include "base/owners.h"

#include <windows.h>

#include <cstring>

void PageBuffer::Reserve(uint32_t newSize) {
    if (newSize == 0) {
        if (address != nullptr) {
            VirtualFree(address, 0, MEM_RELEASE);
        }
        address = nullptr;
        size = 0;
        return;
    }
    if (newSize == size) {
        memset(address, 0, size);
        return;
    }
    Release();
    address = static_cast<uint8_t*>(VirtualAlloc(nullptr, newSize, MEM_COMMIT, PAGE_READWRITE));
    // Without a block the size must read 0, or a later Reserve would fill nothing.
    size = address != nullptr ? newSize : 0;
}

void PageBuffer::Release() {
    if (address != nullptr && VirtualFree(address, 0, MEM_RELEASE)) {
        address = nullptr;
        size = 0;
    }
}
