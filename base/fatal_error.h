// The plug-in's one way of failing: a task-modal message box naming the place
// of failure, then the end of the host process.
#pragma once

#include <cstddef>
#include <cstdint>

// Shows the message (with the caller's text when it is not null, else with
// Brennik's own text for the code when it has one: a condition the user can
// mend) and ends the process with exit code 0. Safe on any thread; takes no
// lock.
[[noreturn]] void FatalError(int32_t code, const char* text);

// Any thread. Writes "%08x(system text)" for a Windows error code, or "%08x(%d)" when the
// system has no text for it; at most size - 1 bytes and a closing zero.
void FormatSystemError(uint32_t error, char* destination, size_t size);

// Any thread. Removes one CR LF pair from the end of the text, in place.
void TrimTrailingCrLf(char* text);

// Size of every text buffer the reporter and the loader build in.
constexpr size_t MessageBufferSize = 2048;
constexpr size_t SystemTextBufferSize = 1024;

// The three-character tag of Brennik's release, the same in every build: with
// the code beside it in a box, it tells the author which release's code the
// user met (the box's caption names the file).
extern const char VersionTag[];
