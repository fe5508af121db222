// A chain of nested directories whose path has an exact length, far beyond
// MAX_PATH, made and removed with the wide file functions (the ANSI ones stop
// at MAX_PATH). Removed with the files copied into it when the owner goes.
#pragma once

#include <string>
#include <vector>

namespace fixture {

class DeepDirectory {
  public:
    // length: of the new directory's path, without a trailing separator.
    DeepDirectory(const std::string& base, size_t length);
    ~DeepDirectory();
    DeepDirectory(const DeepDirectory&) = delete;
    DeepDirectory& operator=(const DeepDirectory&) = delete;

    bool Ready() const { return ready_; }
    const std::string& Path() const { return path_; }
    // Copies source into the directory as name; returns the new path or "".
    std::string Copy(const std::string& source, const std::string& name);

  private:
    std::string path_;
    std::vector<std::string> made_;  // directories, outermost first
    std::vector<std::string> files_;
    bool ready_ = false;
};

}  // namespace fixture
