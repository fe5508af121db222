// The texts the fatal reporter builds: system error text and its trimming.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "base/fatal_error.h"

namespace {

// Asks Windows directly for the text the reporter should find. A code without a text makes
// FormatMessageA return 0, which gives an empty string. Inserts are ignored because no arguments
// for them are passed.
std::string SystemText(DWORD error) {
    char text[1024] = {};
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, error, 0, text, sizeof text - 1, nullptr);
    return std::string(text, n);
}

TEST(TrimTrailingCrLf, RemovesExactlyOnePairAtTheEnd) {
    struct Case {
        const char* input;
        const char* expected;
    };
    // A doubled pair loses only its last half, a lone CR or LF stays, and inputs shorter than a
    // pair come back as they were.
    const Case cases[] = {
        {"abc\r\n", "abc"}, {"\r\n", ""},       {"abc\r\n\r\n", "abc\r\n"},
        {"abc\n", "abc\n"}, {"abc\r", "abc\r"}, {"a\r\nb", "a\r\nb"},
        {"\n", "\n"},       {"", ""},
    };
    for (const Case& c : cases) {
        // Trimming works in place, so each literal is first copied to memory that can be written.
        char buffer[32];
        strcpy(buffer, c.input);
        TrimTrailingCrLf(buffer);
        EXPECT_STREQ(buffer, c.expected) << "input " << testing::PrintToString(c.input);
    }
}

TEST(FormatSystemError, KnownCodeGivesHexAndSystemTextWithoutCrLf) {
    // The wording depends on the language of Windows, so the expected text is fetched at run time.
    const std::string text = SystemText(ERROR_MOD_NOT_FOUND);
    ASSERT_GE(text.size(), 2u);
    ASSERT_EQ(text.substr(text.size() - 2), "\r\n");
    char out[1024];
    FormatSystemError(ERROR_MOD_NOT_FOUND, out, sizeof out);
    EXPECT_EQ(std::string(out), "0000007e(" + text.substr(0, text.size() - 2) + ")");
}

TEST(FormatSystemError, CodeWithoutSystemTextGivesHexThenSignedDecimal) {
    ASSERT_TRUE(SystemText(0xE0ABCDEF).empty());
    char out[64];
    FormatSystemError(0xE0ABCDEF, out, sizeof out);
    // The top bit is set, so as a signed number the code is 0xE0ABCDEF - 2^32 = -525611537.
    EXPECT_STREQ(out, "e0abcdef(-525611537)");
    ASSERT_TRUE(SystemText(0x0000BEEF).empty());
    FormatSystemError(0x0000BEEF, out, sizeof out);
    EXPECT_STREQ(out, "0000beef(48879)");
}

TEST(FormatSystemError, CutsToTheDestinationAndAlwaysCloses) {
    // Eight bytes hold seven characters and the terminator, so the cut falls inside the hex
    // digits. The fill of 'x' makes a missing terminator show.
    char out[8];
    memset(out, 'x', sizeof out);
    FormatSystemError(0xE0ABCDEF, out, sizeof out);
    EXPECT_STREQ(out, "e0abcde");
}

}  // namespace
