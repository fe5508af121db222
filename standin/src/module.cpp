#include "standin/module.h"

#include <utility>

namespace standin {

Module::Module(const std::string& path) {
    // The wide load takes paths beyond MAX_PATH, which the ANSI one refuses;
    // tests need those to reach the plug-in's own path limits.
    std::wstring wide(MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0), L'\0');
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
    handle_ = LoadLibraryW(wide.c_str());
    error_ = handle_ == nullptr ? GetLastError() : 0;
}

Module::~Module() {
    Reset();
}

Module::Module(Module&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), error_(other.error_) {}

Module& Module::operator=(Module&& other) noexcept {
    if (this != &other) {
        Reset();
        handle_ = std::exchange(other.handle_, nullptr);
        error_ = other.error_;
    }
    return *this;
}

void* Module::Proc(const char* name) const {
    return handle_ == nullptr ? nullptr : reinterpret_cast<void*>(GetProcAddress(handle_, name));
}

void Module::Reset() {
    if (handle_ != nullptr) {
        FreeLibrary(handle_);
        handle_ = nullptr;
    }
}

}  // namespace standin
