// The output folder as the user names it: under Wine usually a Linux path
// ("/home/me/out"), which this process's file calls need as "Z:\home\me\out",
// and in any letters the user's system has. Paths are UTF-8 here, and files
// are opened with the wide file functions: the process's ANSI code page may
// not hold the user's letters ("出力" under an English locale).
#pragma once

#include <cstdio>
#include <string>

namespace demo {

// Argument `index` of this process's own command line as UTF-8; "" when
// there is none.
std::string Utf8Argument(int index);

// A text of the process's ANSI code page as UTF-8.
std::string Utf8FromAnsi(const std::string& ansi);

// A path starting with "/" converted by Wine's own mapping, any other path as
// it is; "" when Wine cannot convert it.
std::string WindowsPathOf(const std::string& userPath);

// Makes the folder and every missing folder above it; true when it exists.
bool MakeFolder(const std::string& windowsPath);

// fopen for a UTF-8 path.
FILE* OpenFile(const std::string& windowsPath, const char* mode);

}  // namespace demo
