// Where things lie in the build tree (temporary folders: temp_folder.h).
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

}  // namespace standin
