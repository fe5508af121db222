// The one owner of a temporary folder: a fresh folder under the system's
// temporary directory, removed with everything in it, at any depth, when the
// owner goes (modules loaded from it must be freed first).
//
// Paths are in the process's ANSI code page, as the tests and the plug-in see
// them (under Wine's Japanese locale a name may be Japanese). Inside the folder
// a path may be far longer than MAX_PATH: the folder makes, copies and removes
// with the wide file functions, which under Wine have no such limit.
#pragma once

#include <string>

namespace standin {

class TempFolder {
  public:
    // `label` begins the folder's name, so it may carry the characters a test
    // wants the path to have; a number of this process and folder follows.
    explicit TempFolder(const std::string& label = "standin");
    // A folder named exactly `lastName` (a Japanese one, say) inside a fresh
    // folder made for `label`; the two go together.
    TempFolder(const std::string& label, const std::string& lastName);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Empty when the folder could not be made.
    const std::string& Path() const { return path_; }
    // Path() + "\" + relative.
    std::string File(const std::string& relative) const;
    // Copies source to File(relative) (the source's own file name when
    // relative is empty); returns the new path, or "" when the copy failed.
    std::string Copy(const std::string& source, const std::string& relative = std::string()) const;
    // Makes the folder File(relative), whose parent must exist; returns its
    // path, or "" when it could not be made.
    std::string MakeFolder(const std::string& relative) const;

  private:
    std::string made_;  // the folder made for the label, removed at the end
    std::string path_;  // made_, or the last name inside it
};

}  // namespace standin
