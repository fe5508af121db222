// The texts a user sees in the plug-in's fatal message box, built in full
// (never cut) from the documented formats; the Shift-JIS bytes come from the
// UTF-8 literals through the project's execution character set.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

namespace shelltest {

// The box shows at most this many bytes of a message.
constexpr size_t LongestMessage = 2047;

std::string MessageWithoutText(int code);
std::string MessageWithText(int code, const std::string& text);
// The directory loader's text for a module that did not load.
std::string LoaderText(const std::string& name, const std::string& path, DWORD error);
// "%08x(%s)" with the system's own text for error (minus its final CR LF),
// or "%08x(%d)" when the system has none.
std::string SystemErrorText(DWORD error);

}  // namespace shelltest
