// The messages the install helper can print, read from its own text (code
// page 932), and the message tables of the guides, so that a test can hold
// each to the other: every message in both guides' tables, whole.
//
// A message is what one "echo" line prints, or a run of "echo" lines under the
// same condition with no other line between them (a blank "echo." ends it), or
// the prompt of a "set /p". Its Japanese is its lines that hold Japanese, its
// English the others, each joined into one line. A line that holds both
// ("削除しました / deleted: ...") is a message of its own. Whatever the helper
// fills in (a variable, an argument) stands as one Placeholder, and every run
// of spaces as one space.
#pragma once

#include <string>
#include <vector>

namespace release_test {

// Stands for what the helper fills in; the guides write "…" (Japanese) and
// "..." (English).
constexpr char Placeholder[] = "\x01";

struct HelperMessage {
    std::string japanese;  // "" when it has none
    std::string english;   // "" when it has none
    std::string whole;     // a line of both, as printed; "" otherwise
};

std::vector<HelperMessage> HelperMessages(const std::string& helper);

// The first cells of the table of a guide's Markdown (UTF-8) whose heading
// cell is `heading`, in code page 932, with `gap` ("…" or "...") and the N of
// "tarvex-N.dll" and of " wN " read as the Placeholder, and every run of
// spaces as one space.
std::vector<std::string> MessageTable(const std::string& markdown, const std::string& heading,
                                      const std::string& gap);

}  // namespace release_test
