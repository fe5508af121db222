#include "tests/shell/deep_directory.h"

#include <windows.h>

#include <algorithm>

namespace fixture {
namespace {

// Paths here are plain ASCII.
std::wstring Wide(const std::string& s) {
    return std::wstring(s.begin(), s.end());
}

// Linux allows 255 bytes per component; stay well below.
constexpr size_t LongestComponent = 200;

}  // namespace

DeepDirectory::DeepDirectory(const std::string& base, size_t length) : path_(base) {
    char letter = 'a';
    while (path_.size() < length) {
        size_t take = std::min(length - path_.size() - 1, LongestComponent);
        // Never leave a single character: a component needs a separator and a name.
        if (length - path_.size() - 1 - take == 1) {
            --take;
        }
        if (take == 0) {
            return;
        }
        path_ += "\\" + std::string(take, letter++);
        if (!CreateDirectoryW(Wide(path_).c_str(), nullptr)) {
            return;
        }
        made_.push_back(path_);
    }
    ready_ = path_.size() == length;
}

DeepDirectory::~DeepDirectory() {
    for (const std::string& f : files_) {
        DeleteFileW(Wide(f).c_str());
    }
    for (auto d = made_.rbegin(); d != made_.rend(); ++d) {
        RemoveDirectoryW(Wide(*d).c_str());
    }
}

std::string DeepDirectory::Copy(const std::string& source, const std::string& name) {
    const std::string target = path_ + "\\" + name;
    if (!CopyFileW(Wide(source).c_str(), Wide(target).c_str(), FALSE)) {
        return std::string();
    }
    files_.push_back(target);
    return target;
}

}  // namespace fixture
