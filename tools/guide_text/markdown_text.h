// The plain-text form of a guide written in Markdown, for the release
// archives: users open guide-*.txt in Notepad, where Markdown's marks would
// show as they are. The Markdown the guides use, and what becomes of it:
// - "# Title", "## Chapter", "### Section": the title, with a line of "=" (or
//   "-" for a chapter) under it as wide as the title; a section's title stands
//   alone.
// - "**bold**": the text without the stars.
// - tables: aligned columns under a rule of "-". A table too wide for the
//   line has its last column wrapped in the room left to it or, when that
//   room would be too narrow, each row as its first cell with every other
//   cell indented below it after its heading ("    Heading: cell"), an empty
//   cell left out.
// - HTML comments on lines of their own: dropped.
// - everything else (paragraphs, "- " lists, indented blocks): as written; a
//   line wider than the text is wrapped, its further lines indented as its
//   text begins (after a list's "- " or "1. ").
// - at most one empty line in a row, none at the start or the end.
// Widths are columns as Notepad shows text in a fixed-width font on a
// Japanese system (characters.h).
#pragma once

#include <string>
#include <vector>

namespace guide_text {

// Every line of the text is at most this wide.
constexpr int TextColumns = 100;

// The text's lines, without line ends.
std::vector<std::string> GuideLines(const std::string& markdown, int columns = TextColumns);

// The file as it ships: a UTF-8 byte order mark (older editors on a Japanese
// system would take the text for Shift-JIS without it), then every line with
// CR LF after it.
std::string ShippedText(const std::vector<std::string>& lines);

}  // namespace guide_text
