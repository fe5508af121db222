// The files of a folder as the release tests write, copy and compare them.
// The folders themselves are temporary ones (standin/temp_folder.h).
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

// Writes the file and dates it far back, so that any later rewrite shows in
// its time stamp even when the content stays the same.
void WriteDatedLongAgo(const std::string& path, const std::string& bytes);

// Copies every file of `directory` (not its folders) into `folder`, keeping
// their time stamps; false if there were none or one failed.
bool CopyFiles(const std::string& directory, const std::string& folder);

// Every file in the folder by name (its folders are not part of it).
std::map<std::string, FileState> Snapshot(const std::string& folder);
