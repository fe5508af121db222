/*
 * Keeps a temporary directory for the life of an object and reports the files in it. Write
 * backdates each file to a fixed time, so a later Snapshot can reveal a rewrite through lastWrite
 * even when the bytes are the same.
 */
#include "tests/release/scratch_folder.h"

#include <windows.h>

#include <fstream>
#include <iterator>

namespace {

// 1 January 2001, in the 100 ns units of FILETIME.
constexpr uint64_t LongAgo = 126227808000000000ull;

}  // namespace

// A file that can't be opened gives an empty string, just as an empty file does.
std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

ScratchFolder::ScratchFolder(const std::string& label) {
    char temp[MAX_PATH] = {};
    GetTempPathA(sizeof temp, temp);
    static int serial = 0;
    // The process id separates concurrent runs and the serial separates folders within one: label
    // "a" in process 1234 gives "a 1234-1", then "a 1234-2".
    path_ = std::string(temp) + label + " " + std::to_string(GetCurrentProcessId()) + "-" +
            std::to_string(++serial);
    CreateDirectoryA(path_.c_str(), nullptr);
}

ScratchFolder::~ScratchFolder() {
    // RemoveDirectoryA needs an empty directory, so the files go first.
    for (const auto& entry : Snapshot()) {
        DeleteFileA((path_ + "\\" + entry.first).c_str());
    }
    RemoveDirectoryA(path_.c_str());
}

void ScratchFolder::Write(const std::string& name, const std::string& bytes) const {
    const std::string file = path_ + "\\" + name;
    {
        // The inner block closes the stream before the reopening below, which asks for no sharing
        // and would fail while it was open.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    HANDLE handle = CreateFileA(file.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        FILETIME when;
        // LongAgo splits into high 29389701 and low 3365781504; Snapshot joins the halves the same
        // way.
        when.dwLowDateTime = static_cast<DWORD>(LongAgo);
        when.dwHighDateTime = static_cast<DWORD>(LongAgo >> 32);
        SetFileTime(handle, nullptr, nullptr, &when);
        CloseHandle(handle);
    }
}

std::map<std::string, FileState> ScratchFolder::Snapshot() const {
    std::map<std::string, FileState> files;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((path_ + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return files;
    }
    do {
        // Skips subdirectories, including the "." and ".." entries.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            FileState& state = files[found.cFileName];
            state.bytes = ReadFileBytes(path_ + "\\" + found.cFileName);
            state.lastWrite = (static_cast<uint64_t>(found.ftLastWriteTime.dwHighDateTime) << 32) |
                              found.ftLastWriteTime.dwLowDateTime;
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return files;
}
