#include "line_breaking.h"

#include "characters.h"

namespace guide_text {
namespace {

bool StartsNoLine(Kind k) {
    return k == Kind::Closing || k == Kind::Continuing;
}

// 、 and 。 (and their kin) end a clause: a line may end after them whatever
// follows. A closing bracket may be followed by its particle: 「…」を.
bool EndsClause(const Character& c) {
    for (const char* mark : {"、", "。", "，", "．", "！", "？"}) {
        if (c.bytes == mark) {
            return true;
        }
    }
    return false;
}

bool IsWord(Kind k) {
    return k == Kind::Kanji || k == Kind::Katakana || k == Kind::Latin || k == Kind::Other;
}

// Latin punctuation that belongs to the word before it, or after it.
bool IsLatinCloser(const Character& c) {
    return c.bytes.size() == 1 && std::string(",.:;!?)]}").find(c.bytes[0]) != std::string::npos;
}

bool IsLatinOpener(const Character& c) {
    return c.bytes.size() == 1 && std::string("([{").find(c.bytes[0]) != std::string::npos;
}

// Particles that end a phrase although they stand alone between two words in
// kanji: 何も|変更, 別の|名前. Any other single hiragana there is part of the
// word, as in 読み取り専用 or 書き換える.
bool IsParticle(const Character& c) {
    for (const char* particle : {"は", "が", "を", "に", "で", "と", "の", "も", "へ", "や"}) {
        if (c.bytes == particle) {
            return true;
        }
    }
    return false;
}

// Whether a line may end after a (which follows before, when there is a
// character before it) and the next begin with b, where no space stands
// between them.
bool MayBreakBetween(const Character* before, const Character& a, const Character& b) {
    if (StartsNoLine(b.kind) || a.kind == Kind::Opening || IsLatinCloser(b) || IsLatinOpener(a)) {
        return false;
    }
    if (a.kind == Kind::Closing) {
        return b.kind != Kind::Hiragana || EndsClause(a);
    }
    if (b.kind == Kind::Opening) {
        return true;
    }
    // A Japanese phrase ends in its particle or ending: は, を, して, ...
    if (a.kind == Kind::Hiragana) {
        const bool ending = before != nullptr && before->kind == Kind::Hiragana;
        return IsWord(b.kind) && (ending || IsParticle(a));
    }
    // Latin letters against kanji or katakana: two words, e.g. DLL本体.
    const bool aJapanese = a.kind == Kind::Kanji || a.kind == Kind::Katakana;
    const bool bJapanese = b.kind == Kind::Kanji || b.kind == Kind::Katakana;
    return (a.kind == Kind::Latin && bJapanese) || (aJapanese && b.kind == Kind::Latin);
}

// A run of characters no line may be broken inside (unless it is wider than
// a line), with the spaces that stood before it.
struct Piece {
    std::string gap;
    std::vector<Character> characters;
};

int WidthOf(const std::vector<Character>& characters, size_t from, size_t to) {
    int width = 0;
    for (size_t i = from; i < to; ++i) {
        width += characters[i].width;
    }
    return width;
}

std::string BytesOf(const std::vector<Character>& characters, size_t from, size_t to) {
    std::string bytes;
    for (size_t i = from; i < to; ++i) {
        bytes += characters[i].bytes;
    }
    return bytes;
}

std::vector<Piece> PiecesOf(const std::vector<Character>& characters) {
    std::vector<Piece> pieces;
    std::string spaces;
    const Character* previous = nullptr;
    const Character* beforePrevious = nullptr;
    for (const Character& c : characters) {
        if (c.kind == Kind::Space) {
            spaces += c.bytes;
            continue;
        }
        const bool first = pieces.empty();
        if (first) {
            // Spaces before the text are its own indentation: they stay.
            pieces.push_back({"", {}});
            for (size_t i = 0; i < spaces.size(); ++i) {
                pieces.back().characters.push_back({" ", 1, Kind::Space});
            }
        } else if (!spaces.empty() && !StartsNoLine(c.kind)) {
            pieces.push_back({spaces, {}});
        } else if (!spaces.empty()) {
            // "... 。": the mark stays with what went before, spaces and all.
            for (size_t i = 0; i < spaces.size(); ++i) {
                pieces.back().characters.push_back({" ", 1, Kind::Space});
            }
        } else if (MayBreakBetween(beforePrevious, *previous, c)) {
            pieces.push_back({"", {}});
        }
        beforePrevious = spaces.empty() ? previous : nullptr;
        spaces.clear();
        pieces.back().characters.push_back(c);
        previous = &c;
    }
    return pieces;
}

// Where a piece wider than `room` is cut: the most characters that fit and
// leave no closing punctuation or small kana to start the next line and no
// opening bracket to end this one; failing that, the most that fit.
size_t CutOf(const std::vector<Character>& characters, size_t from, int room) {
    size_t fits = from;
    int width = 0;
    while (fits < characters.size() && width + characters[fits].width <= room) {
        width += characters[fits].width;
        ++fits;
    }
    if (fits == from) {
        return from + 1;  // a character wider than the room stands alone
    }
    for (size_t cut = fits; cut > from; --cut) {
        if (cut == characters.size() ||
            (!StartsNoLine(characters[cut].kind) && characters[cut - 1].kind != Kind::Opening)) {
            return cut;
        }
    }
    return fits;
}

}  // namespace

std::vector<std::string> Wrap(const std::string& text, int firstColumns, int restColumns) {
    std::vector<std::string> lines;
    std::string line;
    int width = 0;
    int room = firstColumns;
    auto endLine = [&] {
        lines.push_back(line);
        line.clear();
        width = 0;
        room = restColumns;
    };
    for (const Piece& piece : PiecesOf(Characters(text))) {
        const std::vector<Character>& cs = piece.characters;
        const int pieceWidth = WidthOf(cs, 0, cs.size());
        const int gapWidth = static_cast<int>(piece.gap.size());
        if (width > 0 && width + gapWidth + pieceWidth <= room) {
            line += piece.gap + BytesOf(cs, 0, cs.size());
            width += gapWidth + pieceWidth;
            continue;
        }
        if (width > 0) {
            endLine();
        }
        size_t from = 0;
        while (WidthOf(cs, from, cs.size()) > room) {
            const size_t cut = CutOf(cs, from, room);
            line = BytesOf(cs, from, cut);
            endLine();
            from = cut;
        }
        line = BytesOf(cs, from, cs.size());
        width = WidthOf(cs, from, cs.size());
    }
    if (width > 0 || lines.empty()) {
        lines.push_back(line);
    }
    return lines;
}

}  // namespace guide_text
