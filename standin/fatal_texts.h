// The texts a user sees in the plug-in's fatal message box, built in full
// (never cut) from their documented formats, and the box's style. The
// Shift-JIS bytes come from UTF-8 literals through the project's execution
// character set (CP932).
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace standin {

// OK button (0x0), stop icon (0x10), task-modal (0x2000), brought to the
// foreground (0x10000) and kept on top of every window (0x40000).
constexpr uint32_t FatalBoxStyle = 0x52010;
// The box shows at most this many bytes of a message.
constexpr size_t LongestMessage = 2047;

// An unexpected fault: the code alone, for the user to pass on to the author.
std::string FatalMessage(int code);
// A fault with a text of its own (the loader's, a system message) after the code.
std::string FatalMessageWithText(int code, const std::string& text);
// The body loader's text for a module that did not load with the given error.
std::string LoaderMessageText(const std::string& name, const std::string& path, DWORD error);
// The text for a numbered body copy whose file is not tarvex.dll's, with the
// copy's file name and full path.
std::string CopyDiffersText(const std::string& name, const std::string& path);
// "%08x(%s)" with the system's own text for error (minus its final CR LF),
// or "%08x(%d)" when the system has none.
std::string SystemErrorText(DWORD error);

}  // namespace standin
