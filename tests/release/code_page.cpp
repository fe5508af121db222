/*
 * Converts by way of UTF-16, each step asking for the length first and then filling a buffer of
 * exactly that size.
 */
#include "tests/release/code_page.h"

#include <windows.h>

std::string Cp932FromUtf8(const std::string& text) {
    const int wide =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring utf16(static_cast<size_t>(wide), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf16.data(), wide);
    // Lengths are passed explicitly, so no terminating null is counted.
    const int narrow =
        WideCharToMultiByte(932, 0, utf16.data(), wide, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(narrow), '\0');
    WideCharToMultiByte(932, 0, utf16.data(), wide, bytes.data(), narrow, nullptr, nullptr);
    return bytes;
}
