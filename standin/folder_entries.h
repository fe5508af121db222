// What a folder holds, read at any path length.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace standin {

struct FolderEntry {
    std::string name;  // in the ANSI code page
    bool isFolder = false;
    uint64_t lastWrite = 0;  // FILETIME, 100 ns units
};

// Every entry of the folder but "." and ".."; none when it cannot be read.
std::vector<FolderEntry> FolderEntries(const std::string& folder);

}  // namespace standin
