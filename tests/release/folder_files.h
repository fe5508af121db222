// A folder of its own under the temporary directory for one test case, holding
// files and folders of files; it is removed with everything in it when the
// case ends.
#pragma once

#include <cstdint>
#include <map>
#include <string>

// A file's bytes; empty when it cannot be read.
std::string ReadFileBytes(const std::string& path);

struct FileState {
    std::string bytes;
    uint64_t lastWrite = 0;
    bool operator==(const FileState& other) const {
        return bytes == other.bytes && lastWrite == other.lastWrite;
    }
};

class ScratchFolder {
  public:
    // `label` becomes part of the folder's name, so it may carry the characters
    // a test wants the folder's path to have.
    explicit ScratchFolder(const std::string& label);
    // A folder named `lastName` inside a folder made for `label`: the folder's
    // own name is then exactly `lastName` (a Japanese one, say).
    ScratchFolder(const std::string& label, const std::string& lastName);
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder();

    const std::string& path() const { return path_; }

    // Writes a file and dates it far back, so that any later rewrite shows in
    // its time stamp even when the content stays the same.
    void Write(const std::string& name, const std::string& bytes) const;

    // Copies every file of `directory` (not its folders) into this folder,
    // keeping their time stamps; false if there were none or one failed.
    bool CopyFilesFrom(const std::string& directory) const;

    // Makes a folder inside this one (it is not part of a snapshot).
    void MakeFolder(const std::string& name) const;

    // Every file in the folder by name.
    std::map<std::string, FileState> Snapshot() const;

  private:
    std::string outer_;  // the folder made for the label
    std::string path_;
};
