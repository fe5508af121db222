// The body check's hash and its two texts.
#include "workers/body_check.h"

#include <gtest/gtest.h>

namespace {

TEST(HashText, IsFnv1a32) {
    // Published FNV-1a 32-bit test vectors.
    EXPECT_EQ(HashText(""), 0x811c9dc5u);
    EXPECT_EQ(HashText("a"), 0xe40c292cu);
    EXPECT_EQ(HashText("foobar"), 0xbf9cf968u);
}

TEST(HashText, ExpectedValuesComeFromTheBuildSettings) {
    EXPECT_EQ(ExpectedNameHash, HashText(BRENNIK_BODY_NAME_TEXT));
    EXPECT_EQ(ExpectedSecondHash, HashText(BRENNIK_BODY_SECOND_TEXT));
    EXPECT_NE(ExpectedNameHash, ExpectedSecondHash);
}

}  // namespace
