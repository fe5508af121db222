// The texts users open in Notepad (the guides in every archive and the choice
// beside the archives) read as plain text: no line wider than 100 columns as a
// Japanese system shows it (one column per byte of code page 932), and none of
// Markdown's marks, placeholders or build markers left in them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/release/build_paths.h"
#include "tests/release/code_page.h"
#include "tests/release/folder_files.h"

namespace {

constexpr size_t MostColumns = 100;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t from = 0;
    while (from < text.size()) {
        const size_t end = text.find("\r\n", from);
        lines.push_back(text.substr(from, end - from));
        if (end == std::string::npos) {
            break;
        }
        from = end + 2;
    }
    return lines;
}

TEST(GuideText, ReadsAsPlainTextInNotepad) {
    const std::string texts[] = {ReleaseCommonPath("guide-ja.txt"),
                                 ReleaseCommonPath("guide-en.txt"), ChoiceTextPath()};
    const char* const marks[] = {"**", "|---", "| ", "<!--", "-->", "@BRENNIK_", "`"};
    for (const std::string& path : texts) {
        const std::string utf8 = ReadFileBytes(path);
        ASSERT_GT(utf8.size(), 1000u) << path;
        ASSERT_EQ(utf8.compare(0, 3, "\xEF\xBB\xBF"), 0) << path << " has no byte order mark";
        int n = 0;
        for (const std::string& line : Lines(utf8.substr(3))) {
            ++n;
            const std::string shown = Cp932FromUtf8(line);
            EXPECT_LE(shown.size(), MostColumns) << path << " line " << n << ": " << shown;
            for (const char* mark : marks) {
                EXPECT_EQ(line.find(mark), std::string::npos)
                    << path << " line " << n << " has \"" << mark << "\": " << shown;
            }
            EXPECT_NE(line.compare(0, 2, "# "), 0) << path << " line " << n;
            EXPECT_NE(line.compare(0, 3, "## "), 0) << path << " line " << n;
            EXPECT_NE(line.compare(0, 4, "### "), 0) << path << " line " << n;
            EXPECT_NE(line.empty() ? ' ' : line.back(), '|') << path << " line " << n;
        }
        EXPECT_GT(n, 40) << path;
    }
}

}  // namespace
