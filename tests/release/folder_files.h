// The files of a folder as the release tests write, copy and compare them, at
// any path length. The folders themselves are temporary ones
// (standin/temp_folder.h).
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "base/owners.h"

// A file's bytes; empty when it cannot be read.
std::string ReadFileBytes(const std::string& path);

struct FileState {
    std::string bytes;
    uint64_t lastWrite = 0;
    bool readOnly = false;
    bool operator==(const FileState& other) const {
        return bytes == other.bytes && lastWrite == other.lastWrite && readOnly == other.readOnly;
    }
};

// Writes the file and dates it far back, so that any later rewrite shows in
// its time stamp even when the content stays the same.
void WriteDatedLongAgo(const std::string& path, const std::string& bytes);

// Marks the file read-only; false when it cannot.
bool MakeReadOnly(const std::string& path);

// Copies every file of `directory` (not its folders) into `folder`, keeping
// their time stamps; false if there were none or one failed.
bool CopyFiles(const std::string& directory, const std::string& folder);

// Every file in the folder by name (its folders are not part of it).
std::map<std::string, FileState> Snapshot(const std::string& folder);

// The file held open as a host holds a module it loaded: others may read it,
// but not write, replace or delete it, until the holder goes.
class HeldFile {
  public:
    explicit HeldFile(const std::string& path);
    bool held() const { return file_.valid(); }

  private:
    KernelHandle file_;
};
