#include "standin/temp_folder.h"

#include <windows.h>

#include <atomic>
#include <cstdio>

#include "standin/ansi_path.h"
#include "standin/folder_entries.h"

namespace standin {
namespace {

// The folder and everything below it, read-only files too.
void RemoveTree(const std::string& folder) {
    for (const FolderEntry& entry : FolderEntries(folder)) {
        const std::string full = folder + "\\" + entry.name;
        if (entry.isFolder) {
            RemoveTree(full);
        } else {
            const std::wstring file = WideFromAnsi(full);
            SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileW(file.c_str());
        }
    }
    RemoveDirectoryW(WideFromAnsi(folder).c_str());
}

std::string TempDirectory() {
    char temp[MAX_PATH];
    const DWORD n = GetTempPathA(sizeof temp, temp);
    std::string base(temp, n < sizeof temp ? n : 0);
    if (!base.empty() && base.back() == '\\') {
        base.pop_back();
    }
    return base;
}

// A folder of a name nobody has used: one left behind by an earlier process
// of the same number is passed over.
std::string MakeFreshFolder(const std::string& label) {
    static std::atomic<unsigned> counter{0};
    const std::string base =
        TempDirectory() + "\\" + label + "-" + std::to_string(GetCurrentProcessId()) + "-";
    for (;;) {
        const std::string candidate = base + std::to_string(counter++);
        if (CreateDirectoryW(WideFromAnsi(candidate).c_str(), nullptr)) {
            return candidate;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS) {
            std::fprintf(stderr, "standin: cannot make %s (error %lu)\n", candidate.c_str(),
                         GetLastError());
            return std::string();
        }
    }
}

}  // namespace

TempFolder::TempFolder(const std::string& label) : made_(MakeFreshFolder(label)), path_(made_) {}

TempFolder::TempFolder(const std::string& label, const std::string& lastName) : TempFolder(label) {
    if (!made_.empty()) {
        // Kept even when the system refuses the name, so that the test's own
        // check of the folder says which path it could not have.
        path_ = made_ + "\\" + lastName;
        CreateDirectoryW(WideFromAnsi(path_).c_str(), nullptr);
    }
}

TempFolder::~TempFolder() {
    if (!made_.empty()) {
        RemoveTree(made_);
    }
}

std::string TempFolder::File(const std::string& relative) const {
    return path_ + "\\" + relative;
}

std::string TempFolder::Copy(const std::string& source, const std::string& relative) const {
    const std::string target =
        File(relative.empty() ? source.substr(source.find_last_of("\\/") + 1) : relative);
    return CopyFileW(WideFromAnsi(source).c_str(), WideFromAnsi(target).c_str(), FALSE)
               ? target
               : std::string();
}

std::string TempFolder::MakeFolder(const std::string& relative) const {
    const std::string folder = File(relative);
    return CreateDirectoryW(WideFromAnsi(folder).c_str(), nullptr) ? folder : std::string();
}

}  // namespace standin
