// The longest body path the plug-in will try, and what the user sees around
// it: at 2046 characters the load is attempted (and refused by the system,
// whose long message is cut to what the box holds), at 2047 it is refused
// before any attempt, and a plug-in path the system cuts is unreadable.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "standin/fatal_texts.h"
#include "standin/paths.h"
#include "standin/temp_folder.h"
#include "tests/fixture/fatal_run.h"
#include "tests/fixture/worker_counts.h"
#include "tests/shell/deep_directory.h"

namespace {

const char BodyName[] = "tarvex.dll";

// The error the system gives for loading the body at path the way the plug-in
// does (ANSI), or 0 if it loads.
DWORD LoadErrorOf(const std::string& path) {
    HMODULE m = LoadLibraryA(path.c_str());
    if (m != nullptr) {
        FreeLibrary(m);
        return 0;
    }
    return GetLastError();
}

enum class Outcome { LoadRefused, PathTooLong, OwnPathCut };

struct LongPathCase {
    size_t bodyPathLength;  // of the body's path beside the plug-in
    const char* plugin;     // the plug-in's file name
    Outcome outcome;
};

class LongPath : public testing::TestWithParam<int> {};

TEST_P(LongPath, BodyPathLimitAndTheMessagesAroundIt) {
    // The plug-in's own path is its directory plus its file name, so the
    // 2047-character body path needs a shorter file name than Brennik.auf to
    // keep the plug-in's path readable.
    for (const LongPathCase& c : {LongPathCase{2046, "Brennik.auf", Outcome::LoadRefused},
                                  LongPathCase{2047, "B.auf", Outcome::PathTooLong},
                                  LongPathCase{2047, "Brennik.auf", Outcome::OwnPathCut}}) {
        SCOPED_TRACE(std::to_string(c.bodyPathLength) + " " + c.plugin);
        const standin::TempFolder base;
        const fixture::DeepDirectory dir(base, c.bodyPathLength - std::strlen(BodyName) - 1);
        ASSERT_TRUE(dir.Ready());
        const std::string plugin = dir.Copy(standin::RigPath(GetParam(), "Brennik.auf"), c.plugin);
        const std::string body = dir.Copy(standin::BodyPath(BodyName), BodyName);
        ASSERT_FALSE(plugin.empty() || body.empty());
        ASSERT_EQ(body.size(), c.bodyPathLength);

        const standin::FatalRun run = fixture::RunFatalChild(plugin, {"unload"});
        switch (c.outcome) {
            case Outcome::LoadRefused: {
                const DWORD error = LoadErrorOf(body);
                ASSERT_NE(error, 0u) << "the system loads such paths: nothing to refuse";
                const std::string full = standin::FatalMessageWithText(
                    2670, standin::LoaderMessageText(BodyName, body, error));
                ASSERT_GT(full.size(), standin::LongestMessage);
                fixture::ExpectFatalEnd(run, full.substr(0, standin::LongestMessage), c.plugin);
                break;
            }
            case Outcome::PathTooLong:
                fixture::ExpectFatalEnd(run, standin::FatalMessage(2674), c.plugin);
                break;
            case Outcome::OwnPathCut:
                fixture::ExpectFatalEnd(run, standin::FatalMessage(2678), "Quellmark");
                break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Workers, LongPath, fixture::AllWorkerCounts(), fixture::WorkersName);

}  // namespace
