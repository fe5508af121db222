// The fatal child: what it reports must be what the module showed, byte for
// byte, from whichever thread it failed on.
#include <gtest/gtest.h>

#include "standin/paths.h"
#include "standin/tests/fixture_body.h"
#include "tests/fixture/fatal_run.h"

namespace {

std::string FixturePath() {
    return standin::BuildPath("standin-fixtures/standin_fixture.dll");
}

// The two cases fail at different points: the first during init, with the box expected on the main
// thread, the second while processing frame 2, with the box expected on another thread.
TEST(FatalRun, ReportsTheBoxAndTheExitCode) {
    struct Case {
        const char* what;
        std::vector<std::string> steps;
        bool onMainThread;
    };
    for (const Case& c : {Case{"init", {"set=0:1", "init"}, true},
                          Case{"process", {"set=0:2", "init", "process=2"}, false}}) {
        SCOPED_TRACE(c.what);
        const standin::FatalRun run = fixture::RunFatalChild(FixturePath(), c.steps);
        // Without a started child the other fields say nothing, so the test stops here.
        ASSERT_TRUE(run.started);
        EXPECT_FALSE(run.timedOut);
        ASSERT_TRUE(run.boxShown) << run.report;
        EXPECT_EQ(run.boxCount, 1);
        // Octal escapes keep the expected bytes independent of the source file's encoding.
        EXPECT_EQ(run.text, "\225\134\216\246 fixture failure");
        EXPECT_EQ(run.caption, "Fixture");
        EXPECT_EQ(run.style, fixture::FatalStyle);
        EXPECT_EQ(run.owner, nullptr);
        EXPECT_EQ(run.boxOnMainThread, c.onMainThread);
        EXPECT_TRUE(run.exitRecorded);
        EXPECT_EQ(run.recordedExitCode, fixture::FatalExitCode);
        // The code passed to the recorded ExitProcess and the code the process really ended with
        // are separate observations, and both must match.
        EXPECT_EQ(run.exitCode, fixture::FatalExitCode);
        EXPECT_FALSE(run.noFatal);
    }
}

TEST(FatalRun, ScenarioWithoutFailureEndsNormally) {
    const standin::FatalRun run = fixture::RunFatalChild(
        FixturePath(), {"init", "process=0", "process=1", "update=0", "exit", "unload"});
    EXPECT_FALSE(run.boxShown);
    EXPECT_TRUE(run.noFatal) << run.report;
    // Steps are reported before they run, so this shows that the child reached the last one, and
    // the exit code below that it got past it.
    EXPECT_EQ(run.lastStep, "unload");
    EXPECT_EQ(run.exitCode, standin::ChildNoFatalExit);
}

// Covers a step the child does not know and a module file it cannot load. Both must end in the
// child's own error code with a message, not look like a fatal error of the module.
TEST(FatalRun, ChildComplainsAboutWhatItCannotRun) {
    struct Case {
        std::string module;
        const char* step;
    };
    for (const Case& c : {Case{FixturePath(), "no-such-step"},
                          Case{standin::BuildPath("standin-fixtures/absent.dll"), "init"}}) {
        SCOPED_TRACE(c.step);
        const standin::FatalRun run = fixture::RunFatalChild(c.module, {c.step});
        EXPECT_EQ(run.exitCode, standin::ChildErrorExit) << run.report;
        EXPECT_FALSE(run.error.empty());
    }
}

}  // namespace
