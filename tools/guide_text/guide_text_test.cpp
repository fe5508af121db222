// The guides' plain-text form, case by case (each case a fault a reader met or
// would meet), then over the real guides given as arguments: every line fits,
// and wrapping loses no character and breaks nowhere a Japanese reader would
// not. Prints every failure and, when there is none, its closing line.
//
//   guide_text_test [MARKDOWN...]
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "characters.h"
#include "line_breaking.h"
#include "markdown_text.h"

namespace {

using Lines = std::vector<std::string>;

int failures = 0;

std::string Shown(const Lines& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += "  [" + line + "]\n";
    }
    return text;
}

void ExpectLines(const char* name, const Lines& got, const Lines& expected) {
    if (got != expected) {
        ++failures;
        std::printf("FAILED: %s\ngot:\n%sexpected:\n%s", name, Shown(got).c_str(),
                    Shown(expected).c_str());
    }
}

void Expect(bool ok, const std::string& what) {
    if (!ok) {
        ++failures;
        std::printf("FAILED: %s\n", what.c_str());
    }
}

struct WrapCase {
    const char* name;
    const char* text;
    int columns;
    Lines expected;
};

// Each with the lines a careless wrap gives in its name's comment.
const WrapCase WrapCases[] = {
    // "何も変" / "更していません。": a word cut in two.
    {"word_stays_whole", "何も変更していません。", 18, {"何も", "変更していません。"}},
    // "もう一度実行してく" / "ださい。"
    {"ending_stays_whole", "もう一度実行してください。", 24, {"もう", "一度実行してください。"}},
    // "…プラグインフォルダでは" / "ありません。": the negation on a line of its own.
    {"negation_stays_with_its_verb",
     "このフォルダは配布ファイル（zip）を展開したフォルダで、プラグインフォルダではありません。",
     40,
     {"このフォルダは配布ファイル（zip）を", "展開したフォルダで、",
      "プラグインフォルダではありません。"}},
    // "このファイルは読み" / "取り専用です。": a hiragana inside a word taken for a particle.
    {"okurigana_stays_in_its_word",
     "このファイルは読み取り専用です。",
     20,
     {"このファイルは", "読み取り専用です。"}},
    // "あいうえ（" / "かき）": an opening bracket at a line's end.
    {"opening_bracket_starts_a_line", "あいうえ（かき）", 10, {"あいうえ", "（かき）"}},
    // "…しました" / "。": a full stop at a line's start.
    {"full_stop_stays_on_its_line",
     "ファイルを削除しました。",
     22,
     {"ファイルを", "削除しました。"}},
    {"english_at_spaces",
     "Close the host, then run this again.",
     20,
     {"Close the host, then", "run this again."}},
    {"word_wider_than_a_line",
     "a xxxxxxxxxxxxxxxxxxxxxxxxx",
     10,
     {"a", "xxxxxxxxxx", "xxxxxxxxxx", "xxxxx"}},
    {"phrase_wider_than_a_line_cut_before_no_closing_mark",
     "ああああああ。",
     12,
     {"あああああ", "あ。"}},
    {"latin_word_in_japanese",
     "複製がtarvex.dllと一致しません。",
     20,
     {"複製がtarvex.dllと", "一致しません。"}},
    // "意味" / ": ...": a colon at a line's start.
    {"latin_colon_stays_with_its_word", "ああああああ意味: い", 14, {"ああああああ", "意味: い"}},
    {"fits_as_it_is", "そのまま", 8, {"そのまま"}},
};

struct TextCase {
    const char* name;
    const char* markdown;
    int columns;
    Lines expected;
};

const TextCase TextCases[] = {
    {"headings_underlined_as_wide_as_shown",
     "# Brennik ガイド\n\n## 5. インストール\n\n### 5.1 あと\n",
     100,
     {"Brennik ガイド", "==============", "", "5. インストール", "---------------", "",
      "5.1 あと"}},
    {"comments_dropped_and_empty_lines_kept_single",
     "a\n\n<!-- part x -->\n\n\nb\n<!-- /part -->\n",
     100,
     {"a", "", "b"}},
    {"bold_marks_dropped", "**This** is **it**.\n", 100, {"This is it."}},
    {"table_in_columns",
     "| a | 表示 |\n|---|---|\n| 100 | b |\n",
     100,
     {"a    表示", "---  ----", "100  b"}},
    {"table_with_its_last_column_wrapped",
     "| Code | Meaning |\n|---|---|\n| 0 | Close the host, then run this again. |\n",
     30,
     {"Code  Meaning", "----  ------------------------", "0     Close the host, then run",
      "      this again."}},
    {"table_too_wide_as_blocks",
     "| Message | Meaning | Exit |\n|---|---|---|\n| Error: a file could not be written. | Close "
     "the host. | 3 |\n",
     30,
     {"Error: a file could not be", "written.", "    Meaning: Close the host.", "    Exit: 3"}},
    {"table_too_wide_as_blocks_without_empty_cells",
     "| Message | Meaning | Exit |\n|---|---|---|\n| Error: a file could not be written. | Close "
     "the host. | |\n",
     30,
     {"Error: a file could not be", "written.", "    Meaning: Close the host."}},
    {"japanese_cell_as_block_wrapped_between_phrases",
     "| 表示 | 意味 |\n|---|---|\n| エラー: 何も変更していません。 | "
     "指定したフォルダがありません。何も変更していません。 |\n",
     36,
     {"エラー: 何も変更していません。", "    意味: 指定した", "        フォルダがありません。何も",
      "        変更していません。"}},
    {"long_list_item_wrapped_under_its_text",
     "- one two three four five six seven eight nine ten\n",
     20,
     {"- one two three four", "  five six seven", "  eight nine ten"}},
    {"long_numbered_step_wrapped_under_its_text",
     "1. one two three four five six\n",
     14,
     {"1. one two", "   three four", "   five six"}},
    {"indented_block_kept_as_written", "    [ OK ]\n", 100, {"    [ OK ]"}},
};

std::string ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string WithoutSpaces(const std::string& s) {
    std::string out;
    for (const char c : s) {
        if (c != ' ') {
            out += c;
        }
    }
    return out;
}

// Words of the guides that a reader must never find cut at a line's end, and
// the width from which every phrase of the guides fits a line.
const char* const WholeWords[] = {"変更",       "ください",     "ありません",
                                  "できません", "読み取り専用", "インストール",
                                  "プラグイン", "Brennik",      "tarvex.dll"};
constexpr int LeastColumnsForWholeWords = 40;

bool SplitsAWord(const std::string& line, const std::string& next) {
    const std::string joint = line + next;
    for (const std::string word : WholeWords) {
        for (size_t at = joint.find(word); at != std::string::npos; at = joint.find(word, at + 1)) {
            if (at < line.size() && at + word.size() > line.size()) {
                return true;
            }
        }
    }
    return false;
}

// Wrapping every line of a real guide at several widths keeps every character
// in order, fits every line and breaks only where it may.
void CheckWrapOfGuide(const char* path) {
    const std::string markdown = ReadFile(path);
    Expect(markdown.size() > 1000, std::string(path) + " cannot be read");
    size_t from = 0;
    while (from < markdown.size()) {
        size_t end = markdown.find('\n', from);
        if (end == std::string::npos) {
            end = markdown.size();
        }
        const std::string line = markdown.substr(from, end - from);
        from = end + 1;
        for (int columns = 16; columns <= 100; columns += 12) {
            const Lines wrapped = guide_text::Wrap(line, columns, columns);
            std::string joined;
            for (size_t i = 0; i < wrapped.size(); ++i) {
                joined += wrapped[i];
                const std::vector<guide_text::Character> cs = guide_text::Characters(wrapped[i]);
                const std::string where = std::string(path) + " at " + std::to_string(columns) +
                                          " columns: [" + wrapped[i] + "] of [" + line + "]";
                Expect(guide_text::Width(wrapped[i]) <= columns || cs.size() == 1,
                       "too wide: " + where);
                if (i > 0 && !cs.empty()) {
                    Expect(cs.front().kind != guide_text::Kind::Closing &&
                               cs.front().kind != guide_text::Kind::Continuing,
                           "a line starts with a closing mark: " + where);
                }
                if (i + 1 < wrapped.size() && !cs.empty()) {
                    Expect(cs.back().kind != guide_text::Kind::Opening,
                           "a line ends with an opening bracket: " + where);
                    // Only a phrase wider than the line is cut inside.
                    if (columns >= LeastColumnsForWholeWords) {
                        Expect(!SplitsAWord(wrapped[i], wrapped[i + 1]), "a word cut: " + where);
                    }
                }
            }
            Expect(WithoutSpaces(joined) == WithoutSpaces(line), "characters lost: " + line);
        }
    }
    for (const std::string& line : guide_text::GuideLines(markdown)) {
        Expect(guide_text::Width(line) <= guide_text::TextColumns,
               std::string(path) + ": wider than the text: " + line);
    }
}

}  // namespace

int main(int argc, char** argv) {
    Expect(guide_text::Width("aｱ×漢") == 6, "widths: ASCII and half-width kana 1, others 2");
    for (const WrapCase& c : WrapCases) {
        ExpectLines(c.name, guide_text::Wrap(c.text, c.columns, c.columns), c.expected);
    }
    for (const TextCase& c : TextCases) {
        ExpectLines(c.name, guide_text::GuideLines(c.markdown, c.columns), c.expected);
    }
    Expect(guide_text::ShippedText({"a", "b"}) ==
               "\xEF\xBB\xBF"
               "a\r\nb\r\n",
           "shipped: a byte order mark, CR LF after every line");
    for (int i = 1; i < argc; ++i) {
        CheckWrapOfGuide(argv[i]);
    }
    if (failures > 0) {
        std::printf("guide_text_test: %d failed\n", failures);
        return 1;
    }
    std::printf("guide_text_test: every case passed\n");
    return 0;
}
