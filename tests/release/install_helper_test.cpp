// The install helper run by cmd.exe in a folder laid out like a user's plug-in
// folder: it must write exactly the numbered copies, or refuse and touch nothing.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

#include "tests/release/build_paths.h"
#include "tests/release/run_command.h"
#include "tests/release/scratch_folder.h"

namespace {

struct HelperCase {
    const char* name;
    const char* arguments;  // what comes before the folder
    bool folderAsArgument;  // else the helper runs in the folder with no folder argument
    bool withBody;          // whether tarvex.dll is there
    int lastCopy;           // highest numbered copy expected; 0 when the helper must refuse
    unsigned long exitCode;
    const char* saying;  // part of what a refusal must tell the user
};

const HelperCase Cases[] = {
    {"TwoWorkersFolderArgument", "2", true, true, 2, 0, ""},
    {"ThreeWorkersCurrentFolder", "3", false, true, 3, 0, ""},
    {"FourWorkersFolderArgument", "4", true, true, 4, 0, ""},
    {"NoBody", "3", true, false, 0, 2, "no tarvex.dll"},
    {"NoBodyCurrentFolder", "4", false, false, 0, 2, "no tarvex.dll"},
    {"CountOne", "1", true, true, 0, 1, "must be 2, 3 or 4"},
    {"CountFive", "5", true, true, 0, 1, "must be 2, 3 or 4"},
    {"CountWord", "three", true, true, 0, 1, "must be 2, 3 or 4"},
    {"NoArguments", "", false, true, 0, 1, "Usage:"},
    {"FolderNotQuoted", "3 extra", true, true, 0, 1, "too many arguments"},
};

// Shown in a failure report instead of the case's raw bytes.
void PrintTo(const HelperCase& c, std::ostream* out) {
    *out << c.name;
}

// Every byte value, and long enough that a copy cut short would show.
std::string BodyBytes() {
    std::string bytes(70000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>((i * 31) ^ (i >> 8));
    }
    return bytes;
}

class InstallHelper : public testing::TestWithParam<HelperCase> {};

TEST_P(InstallHelper, WritesExactlyTheNumberedCopiesOrNothing) {
    const HelperCase& c = GetParam();
    // Spaces, parentheses, "&" and "!" are what break careless batch files.
    ScratchFolder folder("brennik helper (x86) & !");
    const std::string body = BodyBytes();
    if (c.withBody) {
        folder.Write("tarvex.dll", body);
    }
    folder.Write("Brennik.auf", "plug-in");
    folder.Write("tarvex-2.dll", "copy of an older body");
    folder.Write("tarvex-5.dll", "not a copy any build loads");
    folder.Write("notes.txt", "the user's own file");
    const std::map<std::string, FileState> before = folder.Snapshot();

    std::string line = "cmd.exe /s /c \"\"" + InstallHelperPath() + "\" " + c.arguments;
    if (c.folderAsArgument) {
        line += " \"" + folder.path() + "\"";
    }
    line += "\"";
    const CommandResult run = RunCommand(line, folder.path());
    ASSERT_TRUE(run.started) << line;
    EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
    EXPECT_NE(run.output.find(c.saying), std::string::npos) << run.output;

    std::map<std::string, FileState> expected = before;
    for (int k = 2; k <= c.lastCopy; ++k) {
        expected["tarvex-" + std::to_string(k) + ".dll"].bytes = body;
    }
    std::map<std::string, FileState> after = folder.Snapshot();
    ASSERT_EQ(after.size(), expected.size()) << run.output;
    for (const auto& [name, state] : expected) {
        ASSERT_EQ(after.count(name), 1u) << name << " is gone";
        const bool copy = state.bytes == body && name != "tarvex.dll";
        if (copy) {
            EXPECT_TRUE(after[name].bytes == body) << name << " is not a copy of tarvex.dll";
        } else {
            EXPECT_TRUE(after[name] == state) << name << " was changed";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, InstallHelper, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<HelperCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
