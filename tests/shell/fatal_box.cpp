#include "tests/shell/fatal_box.h"

#include <gtest/gtest.h>

#include "standin/fatal_texts.h"

namespace shelltest {

void ExpectFatalBox(const standin::FatalRun& run, const std::string& text,
                    const std::string& caption) {
    ASSERT_TRUE(run.started) << run.error;
    EXPECT_FALSE(run.timedOut);
    ASSERT_TRUE(run.boxShown) << run.report;
    EXPECT_EQ(run.boxCount, 1);
    EXPECT_EQ(run.text, text);
    EXPECT_EQ(run.caption, caption);
    EXPECT_EQ(run.style, standin::FatalBoxStyle);
    EXPECT_EQ(run.owner, nullptr);
    EXPECT_TRUE(run.exitRecorded);
    EXPECT_EQ(run.recordedExitCode, 0u);
    EXPECT_EQ(run.exitCode, 0u);
}

}  // namespace shelltest
