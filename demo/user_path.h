// The output folder as the user names it: under Wine usually a Linux path
// ("/home/me/out"), which this process's file calls need as "Z:\home\me\out".
#pragma once

#include <string>

namespace demo {

// A path starting with "/" converted by Wine's own mapping, any other path as
// it is; "" when Wine cannot convert it.
std::string WindowsPathOf(const std::string& userPath);

// Makes the folder and every missing folder above it; true when it exists.
bool MakeFolder(const std::string& windowsPath);

}  // namespace demo
