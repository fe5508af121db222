// The owners of every system resource Brennik holds: a loaded module, a kernel
// handle (event, thread or file) and a block of committed pages. Each frees what it
// holds when it is reset or destroyed, and none can be copied. Each owner's
// empty value is the one the API itself uses for "none", so a field reads the
// same as the raw handle.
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
    KernelHandle(const KernelHandle&) = delete;
    KernelHandle& operator=(const KernelHandle&) = delete;
    ~KernelHandle() { Close(); }

    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != nullptr; }

    // Takes ownership; either failure value of a create leaves the owner empty.
    void Reset(HANDLE handle) {
        Close();
        handle_ = handle != INVALID_HANDLE_VALUE ? handle : nullptr;
    }
    void Close() {
        if (valid()) {
            CloseHandle(handle_);
        }
        handle_ = nullptr;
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
    ~ModuleOwner() { Reset(nullptr); }

    HMODULE get() const { return module_; }
    void Reset(HMODULE module) {
        if (module_ != nullptr) {
            FreeLibrary(module_);
        }
        module_ = module;
    }

  private:
    HMODULE module_ = nullptr;
};

static_assert(sizeof(KernelHandle) == sizeof(HANDLE));
static_assert(sizeof(ModuleOwner) == sizeof(HMODULE));

// A block of whole pages committed from the system, never from the heap, and
// owned by this record: given back when it is released or destroyed.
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
