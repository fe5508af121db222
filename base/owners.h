// The owners of every system resource Brennik holds: a loaded module, a kernel
// handle (event, thread or file) and a block of committed pages. One vocabulary for
// all three: get() answers what is held, valid() whether anything is, Reset()
// gives it back, Reset(x) gives it back and takes x (and a module's Release()
// hands it to the caller unfreed). Each gives back what it
// holds when it is destroyed, and none can be copied. An owner's empty value
// is the one the API itself uses for "none", so a field reads the same as the
// raw handle. An owner is used on one thread at a time, as its holder is.
#pragma once

#include <windows.h>

#include <cstdint>

// Events, threads and files: empty is null, what CreateEvent and _beginthreadex
// give on failure. It never holds INVALID_HANDLE_VALUE, CreateFile's failure:
// that value is also the current process's own pseudo-handle, and a wait on it
// would never return.
class KernelHandle {
  public:
    KernelHandle() = default;
    explicit KernelHandle(HANDLE handle) { Reset(handle); }
    KernelHandle(const KernelHandle&) = delete;
    KernelHandle& operator=(const KernelHandle&) = delete;
    ~KernelHandle() { Reset(); }

    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != nullptr; }

    void Reset() {
        if (valid()) {
            CloseHandle(handle_);
        }
        handle_ = nullptr;
    }
    // Takes ownership; either failure value of a create leaves the owner empty.
    void Reset(HANDLE handle) {
        Reset();
        handle_ = handle != INVALID_HANDLE_VALUE ? handle : nullptr;
    }

  private:
    HANDLE handle_ = nullptr;
};

// A loaded module: empty is null, as LoadLibrary answers on failure.
class ModuleOwner {
  public:
    ModuleOwner() = default;
    ModuleOwner(const ModuleOwner&) = delete;
    ModuleOwner& operator=(const ModuleOwner&) = delete;
    ~ModuleOwner() { Reset(); }

    HMODULE get() const { return module_; }
    bool valid() const { return module_ != nullptr; }

    void Reset() { Reset(nullptr); }
    void Reset(HMODULE module) {
        if (module_ != nullptr) {
            FreeLibrary(module_);
        }
        module_ = module;
    }
    // Gives up the module without freeing it: the caller frees it.
    HMODULE Release() {
        const HMODULE module = module_;
        module_ = nullptr;
        return module;
    }

  private:
    HMODULE module_ = nullptr;
};

// A block of whole pages committed from the system, never from the heap: empty
// is a null address and a size of 0. Constant-initialised, so a static block
// exists before any code of the module runs.
class PageBuffer {
  public:
    constexpr PageBuffer() = default;
    PageBuffer(const PageBuffer&) = delete;
    PageBuffer& operator=(const PageBuffer&) = delete;
    ~PageBuffer() { Reset(); }

    uint8_t* get() const { return address_; }
    uint32_t size() const { return size_; }
    bool valid() const { return address_ != nullptr; }

    // Gives the block back; an owner whose block cannot be freed keeps it.
    void Reset();
    // 0 gives the block back; the current size keeps the block and zero-fills
    // it; any other size replaces it with a fresh, zero-filled one.
    void Commit(uint32_t newSize);
    // Exchanges the two blocks, as when a body left its result in the other.
    void Swap(PageBuffer& other) {
        uint8_t* const address = address_;
        const uint32_t size = size_;
        address_ = other.address_;
        size_ = other.size_;
        other.address_ = address;
        other.size_ = size;
    }

  private:
    uint8_t* address_ = nullptr;
    uint32_t size_ = 0;
};

static_assert(sizeof(KernelHandle) == sizeof(HANDLE));
static_assert(sizeof(ModuleOwner) == sizeof(HMODULE));
