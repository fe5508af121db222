#include "standin/paths.h"

#include <windows.h>

#include <atomic>
#include <cstdio>

namespace standin {
namespace {

std::string ParentOf(const std::string& path) {
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

void RemoveTree(const std::string& dir) {
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &found);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::string name = found.cFileName;
            if (name == "." || name == "..") {
                continue;
            }
            std::string full = dir + "\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(full);
            } else {
                SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(full.c_str());
            }
        } while (FindNextFileA(h, &found));
        FindClose(h);
    }
    RemoveDirectoryA(dir.c_str());
}

}  // namespace

std::string ExeDirectory() {
    char buffer[MAX_PATH * 2];
    DWORD n = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
    return ParentOf(std::string(buffer, n));
}

std::string BuildPath(const char* relative) {
    std::string rel = relative;
    for (char& c : rel) {
        if (c == '/') {
            c = '\\';
        }
    }
    std::string base = ParentOf(ExeDirectory());
    return rel.empty() ? base : base + "\\" + rel;
}

std::string RigPath(int workers, const char* file) {
    return BuildPath(("rig/w" + std::to_string(workers) + "/" + file).c_str());
}

std::string DeliverablePath(int workers) {
    return BuildPath(("deliverables/brennik-w" + std::to_string(workers) + "/Brennik.auf").c_str());
}

std::string BodyPath(const char* dllName) {
    return BuildPath((std::string("bodies/") + dllName).c_str());
}

bool FileExists(const std::string& path) {
    DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

TempDir::TempDir() {
    static std::atomic<unsigned> counter{0};
    char temp[MAX_PATH];
    DWORD n = GetTempPathA(sizeof temp, temp);
    std::string base(temp, n);
    if (!base.empty() && base.back() == '\\') {
        base.pop_back();
    }
    for (;;) {
        char name[64];
        std::snprintf(name, sizeof name, "\\standin-%lu-%lu-%u", GetCurrentProcessId(),
                      GetTickCount(), counter++);
        std::string candidate = base + name;
        if (CreateDirectoryA(candidate.c_str(), nullptr)) {
            path_ = candidate;
            return;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS) {
            std::fprintf(stderr, "standin: cannot create %s (error %lu)\n", candidate.c_str(),
                         GetLastError());
            return;
        }
    }
}

TempDir::~TempDir() {
    if (!path_.empty()) {
        RemoveTree(path_);
    }
}

std::string TempDir::File(const std::string& name) const {
    return path_ + "\\" + name;
}

std::string TempDir::Copy(const std::string& source, const std::string& name) {
    std::string target = File(name.empty() ? source.substr(source.find_last_of("\\/") + 1) : name);
    return CopyFileA(source.c_str(), target.c_str(), FALSE) ? target : std::string();
}

std::string CopyName(int number) {
    return "tarvex-" + std::to_string(number) + ".dll";
}

}  // namespace standin
