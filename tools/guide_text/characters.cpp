/*
 * Splits UTF-8 text into characters and gives each its width in columns and its kind for line
 * breaking. Characters decodes one sequence at a time to a code point, from which WidthOf and
 * KindOf work independently. Width sums the widths of that same split, so the two agree on
 * malformed bytes too. Joined in order, the characters' bytes give back the input, so a caller can
 * rebuild the text from them.
 */
#include "characters.h"

namespace guide_text {
namespace {

bool In(char32_t c, char32_t first, char32_t last) {
    return c >= first && c <= last;
}

// Brackets and marks as Japanese typesetting treats them at a line's ends.
const char32_t OpeningMarks[] = {U'（', U'「', U'『', U'【', U'〔',
                                 U'［', U'｛', U'〈', U'《', U'“'};
const char32_t ClosingMarks[] = {U'、', U'。', U'，', U'．', U'）', U'」', U'』',
                                 U'】', U'〕', U'］', U'｝', U'〉', U'》', U'・',
                                 U'：', U'；', U'！', U'？', U'”'};
const char32_t ContinuingMarks[] = {U'ー', U'々', U'ゝ', U'ゞ', U'ヽ', U'ヾ', U'ぁ',
                                    U'ぃ', U'ぅ', U'ぇ', U'ぉ', U'っ', U'ゃ', U'ゅ',
                                    U'ょ', U'ゎ', U'ァ', U'ィ', U'ゥ', U'ェ', U'ォ',
                                    U'ッ', U'ャ', U'ュ', U'ョ', U'ヮ', U'ヵ', U'ヶ'};

template <size_t N>
bool OneOf(char32_t c, const char32_t (&marks)[N]) {
    for (const char32_t m : marks) {
        if (c == m) {
            return true;
        }
    }
    return false;
}

// The first match wins, so the order matters: small kana also lie in the ranges tested further
// down, and ッ would come out as Katakana, free to start a line, if ContinuingMarks were tested
// after them.
Kind KindOf(char32_t c) {
    if (c == U' ') {
        return Kind::Space;
    }
    if (c < 0x80) {
        return Kind::Latin;
    }
    if (OneOf(c, OpeningMarks)) {
        return Kind::Opening;
    }
    if (OneOf(c, ClosingMarks)) {
        return Kind::Closing;
    }
    if (OneOf(c, ContinuingMarks)) {
        return Kind::Continuing;
    }
    if (In(c, U'ぁ', U'ゖ')) {
        return Kind::Hiragana;
    }
    if (In(c, U'ァ', U'ヺ') || In(c, 0xFF66, 0xFF9F)) {
        return Kind::Katakana;
    }
    if (In(c, 0x4E00, 0x9FFF) || In(c, 0x3400, 0x4DBF)) {
        return Kind::Kanji;
    }
    return Kind::Other;
}

// Code page 932 writes ASCII and the half-width katakana in one byte each.
int WidthOf(char32_t c) {
    return c < 0x80 || In(c, 0xFF61, 0xFF9F) ? 1 : 2;
}

}  // namespace

std::vector<Character> Characters(const std::string& utf8) {
    std::vector<Character> characters;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const size_t length = lead < 0x80    ? 1
                              : lead >= 0xF0 ? 4
                              : lead >= 0xE0 ? 3
                              : lead >= 0xC0 ? 2
                                             : 0;
        bool valid = length != 0 && i + length <= utf8.size();
        // The mask keeps the lead byte's payload and each later byte adds six bits: for あ (E3 81
        // 82), 0xE3 & 0x0F is 3, then 0xC1, then 0x3042.
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        if (!valid) {
            // Only one byte is passed over, so decoding resumes at the very next one: a text
            // ending in E3 81 gives two characters here, four columns in all.
            characters.push_back({utf8.substr(i, 1), 2, Kind::Other});
            ++i;
            continue;
        }
        characters.push_back({utf8.substr(i, length), WidthOf(code), KindOf(code)});
        i += length;
    }
    return characters;
}

int Width(const std::string& utf8) {
    int width = 0;
    for (const Character& c : Characters(utf8)) {
        width += c.width;
    }
    return width;
}

}  // namespace guide_text
