// Where things lie in the build tree, and scratch directories for tests that
// need a plug-in beside a missing or different body.
//
// Layout below the build directory: bin/ (executables; tests run from here),
// bodies/*.dll (test bodies), deliverables/brennik-wN/Brennik.auf and
// rig/wN/ (Brennik.auf, tarvex.dll, tarvex-2.dll ... tarvex-N.dll).
#pragma once

#include <string>

namespace standin {

// Directory of the running executable, without a trailing backslash.
std::string ExeDirectory();
// The build directory (the parent of ExeDirectory) joined with a relative
// path; forward slashes become backslashes. Under Wine: "Z:\...".
std::string BuildPath(const char* relative);
// Rig directory and deliverable of the N-worker build.
std::string RigPath(int workers, const char* file);
std::string DeliverablePath(int workers);
std::string BodyPath(const char* dllName);
// The file name of numbered body copy `number` (2 .. WorkerCount): "tarvex-2.dll".
std::string CopyName(int number);

bool FileExists(const std::string& path);

// A fresh directory under the system's temporary directory, removed with all
// its files when the owner goes (modules loaded from it must be freed first).
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    // Path() + "\" + name.
    std::string File(const std::string& name) const;
    // Copies source into the directory under name (the source's own file name
    // when empty); returns the new path, or "" when the copy failed.
    std::string Copy(const std::string& source, const std::string& name = std::string());

  private:
    std::string path_;
};

}  // namespace standin
