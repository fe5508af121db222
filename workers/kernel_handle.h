// Owners for the kernel objects the workers use. Each owner's empty value is the
// one the API itself uses for "none", so a field reads the same as the raw handle.
#pragma once

#include <windows.h>

// Events and threads: empty is INVALID_HANDLE_VALUE.
class KernelHandle {
  public:
    KernelHandle() = default;
    KernelHandle(const KernelHandle&) = delete;
    KernelHandle& operator=(const KernelHandle&) = delete;
    ~KernelHandle() { Close(); }

    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }

    // Takes ownership; a null handle (a failed create) leaves the owner empty.
    void Reset(HANDLE handle) {
        Close();
        handle_ = handle != nullptr ? handle : INVALID_HANDLE_VALUE;
    }
    void Close() {
        if (valid()) {
            CloseHandle(handle_);
        }
        handle_ = INVALID_HANDLE_VALUE;
    }

  private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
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
