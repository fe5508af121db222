// A chain of nested directories inside a temporary folder whose path has an
// exact length, far beyond MAX_PATH. The folder's owner removes the chain with
// the files copied into it.
#pragma once

#include <string>

#include "standin/temp_folder.h"

namespace fixture {

class DeepDirectory {
  public:
    // length: of the new directory's path, without a trailing separator.
    DeepDirectory(const standin::TempFolder& owner, size_t length);
    DeepDirectory(const DeepDirectory&) = delete;
    DeepDirectory& operator=(const DeepDirectory&) = delete;

    bool Ready() const { return ready_; }
    std::string Path() const { return owner_.File(relative_); }
    // Copies source into the directory as name; returns the new path or "".
    std::string Copy(const std::string& source, const std::string& name) const;

  private:
    const standin::TempFolder& owner_;
    std::string relative_;  // below the owner's folder
    bool ready_ = false;
};

}  // namespace fixture
