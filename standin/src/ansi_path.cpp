/*
 * Converts paths between the ANSI code page and UTF-16, asking Windows for the length first and
 * converting on a second call.
 */
#include "standin/ansi_path.h"

#include <windows.h>

namespace standin {

std::wstring WideFromAnsi(const std::string& path) {
    const int size = static_cast<int>(path.size());
    // An explicit length keeps the terminating null out of n; an empty path gives n = 0.
    const int n = MultiByteToWideChar(CP_ACP, 0, path.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, path.data(), size, wide.data(), n);
    return wide;
}

std::string AnsiFromWide(const std::wstring& path) {
    const int size = static_cast<int>(path.size());
    const int n = WideCharToMultiByte(CP_ACP, 0, path.data(), size, nullptr, 0, nullptr, nullptr);
    std::string ansi(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, path.data(), size, ansi.data(), n, nullptr, nullptr);
    return ansi;
}

}  // namespace standin
