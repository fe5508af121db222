// The guides show the error box as the plug-in shows it: the fatal message for
// 2812 (the picture's), line for line, under the caption Brennik.auf; and the
// boxes of Brennik's own conditions with a text, where the guides explain
// them.
#include <gtest/gtest.h>

#include <string>

#include "standin/fatal_texts.h"
#include "tests/fixture/own_fatal_texts.h"
#include "tests/release/build_paths.h"
#include "tests/release/code_page.h"
#include "tests/release/folder_files.h"

namespace {

// The message as a guide quotes it: every line indented (by four spaces, or
// eight in a list), CRLF line ends, blank lines left blank, the closing blank
// lines left out.
std::string QuotedInGuide(const std::string& message, const std::string& indent = "    ") {
    std::string quoted;
    size_t from = 0;
    const size_t end = message.find_last_not_of('\n') + 1;
    while (from < end) {
        const size_t cut = std::min(message.find('\n', from), end);
        const std::string line = message.substr(from, cut - from);
        quoted += (line.empty() ? "" : indent + line) + "\r\n";
        from = cut + 1;
    }
    return quoted;
}

TEST(GuideBox, BothGuidesQuoteTheRealBoxUnderItsCaption) {
    const std::string box = QuotedInGuide(standin::FatalMessage(2812));
    ASSERT_NE(box.find("[ 011 - 2812 ]"), std::string::npos) << box;
    const struct {
        const char* guide;
        const char* caption;
    } guides[] = {{"guide-ja.txt", "    タイトル: Brennik.auf\r\n\r\n"},
                  {"guide-en.txt", "    title: Brennik.auf\r\n\r\n"}};
    for (const auto& g : guides) {
        const std::string text = Cp932FromUtf8(ReadFileBytes(ReleaseCommonPath(g.guide)));
        ASSERT_FALSE(text.empty()) << g.guide;
        EXPECT_NE(text.find(g.caption + box + "\r\n    [ OK ]\r\n"), std::string::npos)
            << g.guide << " does not show the box:\n"
            << g.caption << box;
        EXPECT_NE(text.find("error-box.png"), std::string::npos) << g.guide;
    }
}

TEST(GuideBox, BothGuidesQuoteTheBoxesThatSayWhatToDo) {
    const std::string boxes[] = {
        QuotedInGuide(standin::FatalMessageWithText(2898, fixture::SecondBrennikText()),
                      "        "),
        QuotedInGuide(standin::FatalMessageWithText(2812, fixture::TestBuildWithAnotherBodyText()),
                      "        "),
    };
    for (const char* guide : {"guide-ja.txt", "guide-en.txt"}) {
        const std::string text = Cp932FromUtf8(ReadFileBytes(ReleaseCommonPath(guide)));
        ASSERT_FALSE(text.empty()) << guide;
        for (const std::string& box : boxes) {
            EXPECT_NE(text.find(box), std::string::npos) << guide << " does not show:\n" << box;
        }
    }
}

}  // namespace
