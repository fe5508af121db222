// Fatal errors of the first GetFilterTable, each in a child process, and the
// plug-in's directory (not the current one) as the place bodies come from.
#include <gtest/gtest.h>

#include <string>

#include "standin/fatal_texts.h"
#include "standin/paths.h"
#include "tests/fixture/fatal_run.h"
#include "tests/fixture/own_fatal_texts.h"
#include "tests/fixture/session.h"
#include "tests/fixture/worker_counts.h"

namespace {

class MainBodyFatal : public testing::TestWithParam<int> {};

TEST_P(MainBodyFatal, ShowsTheCodeOfTheFailureAndEnds) {
    struct Case {
        const char* what;
        const char* body;  // installed as tarvex.dll, null for none
        int code;
        DWORD loaderError;  // the error the loader's text names, 0 for none
    };
    // A file that is no module fails with 193, whose system text holds an
    // insert: the box shows that text all the same, not the number alone.
    ASSERT_EQ(standin::SystemErrorText(ERROR_BAD_EXE_FORMAT).find("(193)"), std::string::npos);
    for (const Case& c : {Case{"no body", nullptr, 2670, ERROR_MOD_NOT_FOUND},
                          Case{"not a module", "tarvex_notamodule.dll", 2670, ERROR_BAD_EXE_FORMAT},
                          Case{"no GetFilterTable", "tarvex_noexport.dll", 2894, 0},
                          Case{"null table", "tarvex_nulltable.dll", 2896, 0}}) {
        SCOPED_TRACE(c.what);
        fixture::PluginDir rig(GetParam(), c.body);
        ASSERT_TRUE(rig.Ready());
        const std::string text = c.loaderError != 0
                                     ? standin::FatalMessageWithText(
                                           c.code, standin::LoaderMessageText(
                                                       "tarvex.dll", rig.BodyPath(), c.loaderError))
                                     : standin::FatalMessage(c.code);
        const standin::FatalRun run = fixture::RunFatalChild(rig.PluginPath(), {"unload"});
        fixture::ExpectFatalEnd(run, text, "Brennik.auf");
        EXPECT_TRUE(run.boxOnMainThread);
    }
}

INSTANTIATE_TEST_SUITE_P(Workers, MainBodyFatal, fixture::AllWorkerCounts(), fixture::WorkersName);

class SecondPlugin : public testing::TestWithParam<int> {};

// A second Brennik file beside the first under another name (a user keeping
// two builds, or a copy the system named) loads the same tarvex.dll and gets
// its table with the first one's hooks in it: the second ends with its code
// instead of driving the same bodies and copies from a second set of threads.
// Its box says what happened and what to do, as the loader's does. Once the
// first is freed, its hooks are gone and the second takes the body.
TEST_P(SecondPlugin, BesideAnotherUsingTheBodyEndsWithItsCode) {
    fixture::PluginDir rig(GetParam(), "tarvex.dll");
    ASSERT_TRUE(rig.Ready());
    const std::string second = rig.Path() + "\\Brennik-second.auf";
    ASSERT_TRUE(CopyFileA(standin::DeliverablePath(GetParam()).c_str(), second.c_str(), TRUE));

    const standin::FatalRun beside =
        fixture::RunFatalChild(rig.PluginPath(), {"init", "second=Brennik-second.auf"});
    fixture::ExpectFatalEnd(beside,
                            standin::FatalMessageWithText(2898, fixture::SecondBrennikText()),
                            "Brennik-second.auf");

    const standin::FatalRun after = fixture::RunFatalChild(
        rig.PluginPath(), {"init", "exit", "unload", "second=Brennik-second.auf"});
    EXPECT_FALSE(after.boxShown) << after.report;
    EXPECT_TRUE(after.noFatal) << after.report;
    EXPECT_NE(after.report.find("second loaded"), std::string::npos) << after.report;
}

INSTANTIATE_TEST_SUITE_P(Workers, SecondPlugin, fixture::AllWorkerCounts(), fixture::WorkersName);

// Sets the current directory for the scope; a child started meanwhile
// inherits it.
class CurrentDirectory {
  public:
    explicit CurrentDirectory(const std::string& dir) {
        GetCurrentDirectoryA(sizeof saved_, saved_);
        SetCurrentDirectoryA(dir.c_str());
    }
    ~CurrentDirectory() { SetCurrentDirectoryA(saved_); }
    CurrentDirectory(const CurrentDirectory&) = delete;
    CurrentDirectory& operator=(const CurrentDirectory&) = delete;

  private:
    char saved_[MAX_PATH] = {};
};

class BodyDirectory : public testing::TestWithParam<int> {};

TEST_P(BodyDirectory, BodiesComeFromThePluginsDirectoryWhateverTheCurrentOne) {
    // Each side holds tarvex.dll and the numbered copies; only one of them has
    // bodies that can be used, and only the plug-in's side may count.
    struct Case {
        const char* pluginSide;
        const char* currentSide;
        bool fatal;
    };
    for (const Case& c : {Case{"tarvex.dll", "tarvex_noexport.dll", false},
                          Case{"tarvex_noexport.dll", "tarvex.dll", true}}) {
        SCOPED_TRACE(c.pluginSide);
        fixture::PluginDir rig(GetParam(), c.pluginSide);
        fixture::PluginDir other(GetParam(), c.currentSide);
        ASSERT_TRUE(rig.Ready() && other.Ready());
        standin::FatalRun run;
        {
            CurrentDirectory inOther(other.Path());
            // init loads the numbered copies too, exit lets them go again.
            run = fixture::RunFatalChild(rig.PluginPath(), {"init", "exit", "unload"});
        }
        if (c.fatal) {
            fixture::ExpectFatalEnd(run, standin::FatalMessage(2894), "Brennik.auf");
        } else {
            EXPECT_FALSE(run.boxShown) << run.report;
            EXPECT_TRUE(run.noFatal) << run.report;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Workers, BodyDirectory, fixture::AllWorkerCounts(), fixture::WorkersName);

}  // namespace
