// Breaking a text into lines of a given width, as a reader of English and of
// Japanese expects: English at spaces; Japanese, which has no spaces, between
// phrases (after a particle or an ending in hiragana, before a word in kanji,
// katakana or Latin letters, after closing punctuation, before an opening
// bracket), never inside a word such as 変更 or ください, never with
// closing punctuation or a small kana at the start of a line, nor an opening
// bracket at its end. Only a phrase wider than a whole line is cut inside, and
// then still never before closing punctuation nor after an opening bracket.
#pragma once

#include <string>
#include <vector>

namespace guide_text {

// The text (no line ends in it) as lines: the first at most firstColumns
// wide, every other at most restColumns. A space where a line is broken is
// dropped; every other character stays, in order.
std::vector<std::string> Wrap(const std::string& text, int firstColumns, int restColumns);

}  // namespace guide_text
