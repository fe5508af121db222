// The copy text check: its hash and the two texts it compares.
#include "workers/copy_text_check.h"

#include <gtest/gtest.h>

#include <string>

#include "standin/module.h"
#include "standin/paths.h"
#include "tests/shell/own_fatal_texts.h"

namespace {

TEST(HashText, IsFnv1a32) {
    // Published FNV-1a 32-bit test vectors.
    EXPECT_EQ(HashText(""), 0x811c9dc5u);
    EXPECT_EQ(HashText("a"), 0xe40c292cu);
    EXPECT_EQ(HashText("foobar"), 0xbf9cf968u);
}

// The tests are built for the test body (README, "Building for a particular
// filter body"): the hashes baked in must be those of the texts its own table
// gives, the name's of NameText and the second's of SecondText, and the check
// must let that table through (a rejection would end this process before the
// test's last line).
TEST(HashText, ExpectedValuesAreThoseOfTheBodyTheBuildIsMadeFor) {
    standin::Module body(standin::BodyPath("tarvex.dll"));
    ASSERT_NE(body.Get(), nullptr);
    const auto getTable = reinterpret_cast<GetFilterTableFn>(body.Proc("GetFilterTable"));
    ASSERT_NE(getTable, nullptr);
    const FilterTable* table = getTable();
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->NameText, nullptr);
    ASSERT_NE(table->SecondText, nullptr);

    EXPECT_EQ(ExpectedNameHash, HashText(table->NameText));
    EXPECT_EQ(ExpectedSecondHash, HashText(table->SecondText));
    EXPECT_NE(ExpectedNameHash, ExpectedSecondHash);
    RequireCopyTexts(*table);
}

// The build knows itself a test build exactly when CMake made it one, and only
// a test build's box for another body has a text of its own: a build for a
// real body keeps the code alone.
TEST(WrongBodyText, SaysTestBuildOnlyInATestBuild) {
    EXPECT_EQ(IsTestBuild, static_cast<bool>(BRENNIK_TEST_BUILD));
    EXPECT_EQ(WrongBodyText(false), nullptr);
    ASSERT_NE(WrongBodyText(true), nullptr);
    EXPECT_EQ(std::string(WrongBodyText(true)), fixture::TestBuildWithAnotherBodyText());
}

}  // namespace
