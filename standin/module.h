// A loaded module, freed when the owner goes.
#pragma once

#include <windows.h>

#include <string>

namespace standin {

class Module {
  public:
    Module() = default;
    explicit Module(const std::string& path);
    ~Module();
    Module(Module&& other) noexcept;
    Module& operator=(Module&& other) noexcept;
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    HMODULE Get() const { return handle_; }
    bool Loaded() const { return handle_ != nullptr; }
    // GetLastError of a failed load, 0 after a good one.
    DWORD Error() const { return error_; }
    void* Proc(const char* name) const;
    void Reset();

  private:
    HMODULE handle_ = nullptr;
    DWORD error_ = 0;
};

}  // namespace standin
