#include "tests/release/scratch_folder.h"

#include <windows.h>

#include <fstream>
#include <iterator>

namespace {

// 1 January 2001, in the 100 ns units of FILETIME.
constexpr uint64_t LongAgo = 126227808000000000ull;

// Removes a folder with the files in it and, one level down, in its folders.
void RemoveFolder(const std::string& path, bool withSubfolders) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((path + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            const std::string full = path + "\\" + name;
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
                DeleteFileA(full.c_str());
            } else if (withSubfolders && name != "." && name != "..") {
                RemoveFolder(full, false);
            }
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(path.c_str());
}

}  // namespace

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

ScratchFolder::ScratchFolder(const std::string& label) {
    char temp[MAX_PATH] = {};
    GetTempPathA(sizeof temp, temp);
    static int serial = 0;
    outer_ = std::string(temp) + label + " " + std::to_string(GetCurrentProcessId()) + "-" +
             std::to_string(++serial);
    path_ = outer_;
    CreateDirectoryA(path_.c_str(), nullptr);
}

ScratchFolder::ScratchFolder(const std::string& label, const std::string& lastName)
    : ScratchFolder(label) {
    path_ = outer_ + "\\" + lastName;
    CreateDirectoryA(path_.c_str(), nullptr);
}

ScratchFolder::~ScratchFolder() {
    RemoveFolder(path_, true);
    if (outer_ != path_) {
        RemoveFolder(outer_, true);
    }
}

bool ScratchFolder::CopyFilesFrom(const std::string& directory) const {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((directory + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return false;
    }
    bool copied = false;
    bool failed = false;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            const std::string name = found.cFileName;
            copied = true;
            failed = failed || !CopyFileA((directory + "\\" + name).c_str(),
                                          (path_ + "\\" + name).c_str(), FALSE);
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return copied && !failed;
}

void ScratchFolder::MakeFolder(const std::string& name) const {
    CreateDirectoryA((path_ + "\\" + name).c_str(), nullptr);
}

void ScratchFolder::Write(const std::string& name, const std::string& bytes) const {
    const std::string file = path_ + "\\" + name;
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    HANDLE handle = CreateFileA(file.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        FILETIME when;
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
