// The characters of a UTF-8 text as the guides' readers meet them: how many
// columns each takes in Notepad's fixed-width font on a Japanese system, and
// what kind of character it is for breaking lines.
#pragma once

#include <string>
#include <vector>

namespace guide_text {

// What a character is for line breaking.
enum class Kind {
    Space,       // an ASCII space
    Latin,       // any other ASCII character
    Hiragana,    // particles and endings: a Japanese phrase ends in them
    Katakana,    // loan words, e.g. プラグイン
    Kanji,       // 漢字 (and 々)
    Opening,     // （「『【 and the like: never at the end of a line
    Closing,     // 、。）」 and the like: never at the start of a line
    Continuing,  // ー, small kana: never at the start of a line either
    Other,       // …, ×, ～ and every other character
};

struct Character {
    std::string bytes;  // its UTF-8 bytes
    int width;          // columns: 1 for ASCII and half-width kana, else 2
    Kind kind;
};

// The characters of the text; a byte that does not start a valid UTF-8
// sequence is a character of its own, two columns wide.
std::vector<Character> Characters(const std::string& utf8);

// Columns the text takes.
int Width(const std::string& utf8);

}  // namespace guide_text
