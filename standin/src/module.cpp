#include "standin/module.h"

#include <utility>

namespace standin {

Module::Module(const std::string& path) {
    handle_ = LoadLibraryA(path.c_str());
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
