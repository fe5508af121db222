// A path in the process's ANSI code page, as the tests and the plug-in use
// them, for the wide file functions, which reach beyond MAX_PATH under Wine.
#pragma once

#include <string>

namespace standin {

std::wstring WideFromAnsi(const std::string& path);
std::string AnsiFromWide(const std::wstring& path);

}  // namespace standin
