/*
 * Reads, writes, copies and records the files of a folder through the wide Win32 calls, with every
 * path passed through Wide first. Snapshot builds on ReadFileBytes to record a folder's state, so
 * two snapshots can be compared with FileState's ==. Apart from HeldFile, nothing here keeps a
 * file open after it returns.
 */
#include "tests/release/folder_files.h"

#include <windows.h>

#include "standin/ansi_path.h"
#include "standin/folder_entries.h"

namespace {

// 1 January 2001, in the 100 ns units of FILETIME.
constexpr uint64_t LongAgo = 126227808000000000ull;

std::wstring Wide(const std::string& path) {
    return standin::WideFromAnsi(path);
}

}  // namespace

std::string ReadFileBytes(const std::string& path) {
    KernelHandle file(CreateFileW(Wide(path).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    std::string bytes;
    if (!file.valid()) {
        return bytes;
    }
    char block[65536];
    DWORD got = 0;
    // A read error ends the loop just as the end of the file does, so the bytes read so far are
    // returned.
    while (ReadFile(file.get(), block, sizeof block, &got, nullptr) && got > 0) {
        bytes.append(block, got);
    }
    return bytes;
}

bool CopyFiles(const std::string& directory, const std::string& folder) {
    bool copied = false;
    bool failed = false;
    for (const standin::FolderEntry& entry : standin::FolderEntries(directory)) {
        if (!entry.isFolder) {
            copied = true;
            // Once one copy has failed, the || skips CopyFileW for the remaining files. FALSE lets
            // a copy replace an existing file.
            failed = failed || !CopyFileW(Wide(directory + "\\" + entry.name).c_str(),
                                          Wide(folder + "\\" + entry.name).c_str(), FALSE);
        }
    }
    return copied && !failed;
}

void WriteDatedLongAgo(const std::string& path, const std::string& bytes) {
    KernelHandle file(CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        return;
    }
    DWORD written = 0;
    WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    FILETIME when;
    // FILETIME holds two 32-bit halves: LongAgo splits into low 3365781504 and high 29389701.
    when.dwLowDateTime = static_cast<DWORD>(LongAgo);
    when.dwHighDateTime = static_cast<DWORD>(LongAgo >> 32);
    // Set after the write, which would otherwise stamp the file with the current time.
    SetFileTime(file.get(), nullptr, nullptr, &when);
}

bool MakeReadOnly(const std::string& path) {
    const std::wstring wide = Wide(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    // The OR keeps the file's other attributes.
    return attributes != INVALID_FILE_ATTRIBUTES &&
           SetFileAttributesW(wide.c_str(), attributes | FILE_ATTRIBUTE_READONLY);
}

std::map<std::string, FileState> Snapshot(const std::string& folder) {
    std::map<std::string, FileState> files;
    for (const standin::FolderEntry& entry : standin::FolderEntries(folder)) {
        if (!entry.isFolder) {
            const std::string path = folder + "\\" + entry.name;
            FileState& state = files[entry.name];
            state.bytes = ReadFileBytes(path);
            state.lastWrite = entry.lastWrite;
            const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
            state.readOnly =
                attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
        }
    }
    return files;
}

// Sharing only reads still lets ReadFileBytes open the file meanwhile.
HeldFile::HeldFile(const std::string& path)
    : file_(CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, nullptr)) {}
