// For GoogleTest programs: what a reporting child (child_report.h) must have
// seen when the plug-in gave up as its users meet it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "standin/child_report.h"
#include "standin/fatal_texts.h"

namespace standin {

// A stop box without owner showed exactly this text and caption (the first
// box, when several threads failed at once), and the process ended with 0.
inline void ExpectFatalEnd(const FatalRun& run, const std::string& text,
                           const std::string& caption) {
    ASSERT_TRUE(run.started) << run.error;
    EXPECT_FALSE(run.timedOut) << "hung instead of ending; last step " << run.lastStep;
    ASSERT_GE(run.boxCount, 1) << run.report;
    EXPECT_EQ(run.text, text);
    EXPECT_EQ(run.caption, caption);
    EXPECT_EQ(run.style, FatalBoxStyle);
    EXPECT_EQ(run.owner, nullptr);
    EXPECT_TRUE(run.exitRecorded);
    EXPECT_EQ(run.recordedExitCode, 0u);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_FALSE(run.noFatal);
}

}  // namespace standin
