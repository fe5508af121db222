// The system's own words in the loader's box come in the user's language: this
// program runs under Wine's Japanese locale, where the system's text for a
// missing module is Japanese. A box that asked the system for English (or any
// fixed language) would show other bytes than the user's system gives.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>

#include "standin/fatal_texts.h"
#include "tests/fixture/fatal_run.h"
#include "tests/fixture/session.h"
#include "tests/fixture/worker_counts.h"

namespace {

bool HasNonAscii(const std::string& s) {
    return std::any_of(s.begin(), s.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

class SystemLanguage : public testing::TestWithParam<int> {};

TEST_P(SystemLanguage, LoaderBoxGivesTheSystemsTextInTheUsersLanguage) {
    ASSERT_EQ(GetACP(), 932u) << "the program must run under the Japanese locale";
    const std::string systemText = standin::SystemErrorText(ERROR_MOD_NOT_FOUND);
    ASSERT_TRUE(HasNonAscii(systemText)) << "not Japanese: " << systemText;

    fixture::PluginDir rig(GetParam(), nullptr);
    ASSERT_TRUE(rig.Ready());
    const std::string text = standin::FatalMessageWithText(
        2670, standin::LoaderMessageText("tarvex.dll", rig.BodyPath(), ERROR_MOD_NOT_FOUND));
    const standin::FatalRun run = fixture::RunFatalChild(rig.PluginPath(), {"unload"});
    fixture::ExpectFatalEnd(run, text, "Brennik.auf");
}

INSTANTIATE_TEST_SUITE_P(Workers, SystemLanguage, fixture::AllWorkerCounts(), fixture::WorkersName);

}  // namespace
