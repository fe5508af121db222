#include "tests/shell/deep_directory.h"

#include <algorithm>

namespace fixture {
namespace {

// Linux allows 255 bytes per component; stay well below.
constexpr size_t LongestComponent = 200;

}  // namespace

DeepDirectory::DeepDirectory(const standin::TempFolder& owner, size_t length) : owner_(owner) {
    size_t size = owner.Path().size();
    char letter = 'a';
    while (size < length) {
        size_t take = std::min(length - size - 1, LongestComponent);
        // Never leave a single character: a component needs a separator and a name.
        if (length - size - 1 - take == 1) {
            --take;
        }
        if (take == 0) {
            return;
        }
        relative_ += (relative_.empty() ? "" : "\\") + std::string(take, letter++);
        if (owner.MakeFolder(relative_).empty()) {
            return;
        }
        size += 1 + take;
    }
    ready_ = Path().size() == length;
}

std::string DeepDirectory::Copy(const std::string& source, const std::string& name) const {
    return owner_.Copy(source, relative_ + "\\" + name);
}

}  // namespace fixture
