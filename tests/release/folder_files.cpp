/*
 * Sets up and records folder contents so that a test can tell an untouched file from a rewritten
 * one. Files get a fixed old write time, and snapshots taken before and after an action are equal
 * only if names, bytes and write times all match. Subfolders are skipped, not descended into.
 */
#include "tests/release/folder_files.h"

#include <windows.h>

#include <fstream>
#include <iterator>

#include "base/owners.h"
#include "standin/folder_entries.h"

namespace {

// 1 January 2001, in the 100 ns units of FILETIME.
constexpr uint64_t LongAgo = 126227808000000000ull;

}  // namespace

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool CopyFiles(const std::string& directory, const std::string& folder) {
    bool copied = false;
    bool failed = false;
    for (const standin::FolderEntry& entry : standin::FolderEntries(directory)) {
        if (!entry.isFolder) {
            copied = true;
            // After one failure the short circuit skips the remaining files; FALSE lets a copy
            // replace a file of the same name.
            failed = failed || !CopyFileA((directory + "\\" + entry.name).c_str(),
                                          (folder + "\\" + entry.name).c_str(), FALSE);
        }
    }
    return copied && !failed;
}

void WriteDatedLongAgo(const std::string& path, const std::string& bytes) {
    {
        // The inner block closes the stream first, as a later flush would replace the old date
        // with the present time.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    KernelHandle file;
    file.Reset(CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.valid()) {
        FILETIME when;
        when.dwLowDateTime = static_cast<DWORD>(LongAgo);
        when.dwHighDateTime = static_cast<DWORD>(LongAgo >> 32);
        // The nulls leave the creation and access times as they are.
        SetFileTime(file.get(), nullptr, nullptr, &when);
    }
}

std::map<std::string, FileState> Snapshot(const std::string& folder) {
    std::map<std::string, FileState> files;
    for (const standin::FolderEntry& entry : standin::FolderEntries(folder)) {
        if (!entry.isFolder) {
            FileState& state = files[entry.name];
            state.bytes = ReadFileBytes(folder + "\\" + entry.name);
            state.lastWrite = entry.lastWrite;
        }
    }
    return files;
}
