// The fatal-error harness: what the child reports must be what the module
// showed, byte for byte, from whichever thread it failed on.
#include "standin/fatal_run.h"

#include <gtest/gtest.h>

#include "standin/paths.h"
#include "standin/tests/fixture_body.h"

namespace {

std::string FixturePath() {
    return standin::BuildPath("standin-fixtures/standin_fixture.dll");
}

TEST(FatalRun, ReportsTheBoxAndTheExitCode) {
    struct Case {
        const char* scenario;
        std::vector<std::string> args;
        bool onMainThread;
    };
    // The first value selects the fixture's failure: 1 fails in Init, on the thread that called
    // it, and 2 fails in Process, on a thread created for it, hence the false.
    for (const Case& c :
         {Case{"init", {"set=0:1"}, true}, Case{"process", {"set=0:2", "frames=2"}, false}}) {
        SCOPED_TRACE(c.scenario);
        const standin::FatalRun run = standin::RunFatalChild(FixturePath(), c.scenario, c.args);
        ASSERT_TRUE(run.started);
        EXPECT_FALSE(run.timedOut);
        // Stops the test here, since the box's text, caption and style mean nothing if no box was
        // shown.
        ASSERT_TRUE(run.boxShown) << run.report;
        EXPECT_EQ(run.boxCount, 1);
        // The octal escapes are the bytes 95 5C 8E A6, so the comparison does not depend on how
        // this source file is encoded.
        EXPECT_EQ(run.text, "\225\134\216\246 fixture failure");
        EXPECT_EQ(run.caption, "Fixture");
        EXPECT_EQ(run.style, fixture::FatalStyle);
        EXPECT_EQ(run.owner, nullptr);
        EXPECT_EQ(run.boxOnMainThread, c.onMainThread);
        EXPECT_TRUE(run.exitRecorded);
        EXPECT_EQ(run.recordedExitCode, fixture::FatalExitCode);
        EXPECT_EQ(run.exitCode, fixture::FatalExitCode);
        EXPECT_FALSE(run.noFatal);
    }
}

// Without a set argument the fixture's value stays FailNone, so neither failure path runs and the
// child must get as far as unloading the module.
TEST(FatalRun, ScenarioWithoutFailureEndsNormally) {
    const standin::FatalRun run = standin::RunFatalChild(FixturePath(), "full", {"frames=0,1"});
    EXPECT_FALSE(run.boxShown);
    EXPECT_TRUE(run.noFatal) << run.report;
    EXPECT_EQ(run.lastStep, "unload");
    EXPECT_EQ(run.exitCode, standin::ChildNoFatalExit);
}

TEST(FatalRun, ChildComplainsAboutWhatItCannotRun) {
    // Each round has one thing wrong: an unknown scenario with the real fixture, or a valid
    // scenario with an absent module.
    for (const char* scenario : {"no-such-scenario", "init"}) {
        const std::string module = std::string(scenario) == "init"
                                       ? standin::BuildPath("standin-fixtures/absent.dll")
                                       : FixturePath();
        const standin::FatalRun run = standin::RunFatalChild(module, scenario);
        EXPECT_EQ(run.exitCode, standin::ChildErrorExit) << run.report;
        EXPECT_FALSE(run.error.empty());
    }
}

}  // namespace
