/*
 * Derives the paths used here from where the executable lies, so the current directory does not
 * matter. BuildPath starts at the parent of the executable's folder, and the more specific helpers
 * add their subfolders through it.
 */
#include "standin/paths.h"

#include <windows.h>

namespace standin {
namespace {

std::string ParentOf(const std::string& path) {
    // Either slash counts as a separator. A path without one has an empty parent.
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

std::string ExeDirectory() {
    char buffer[MAX_PATH * 2];
    DWORD n = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
    // n is the length without the terminator; on failure it is 0 and the directory comes out
    // empty.
    return ParentOf(std::string(buffer, n));
}

std::string BuildPath(const char* relative) {
    std::string rel = relative;
    for (char& c : rel) {
        if (c == '/') {
            c = '\\';
        }
    }
    // For D:\work\bin\t.exe the base is D:\work, so "rig/w2" becomes D:\work\rig\w2.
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
    // A folder of that name does not count as a file.
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::string CopyName(int number) {
    return "tarvex-" + std::to_string(number) + ".dll";
}

}  // namespace standin
