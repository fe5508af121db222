// From the unpacked archive to a working plug-in and back out again, as the
// guide's steps go: tarvex.dll into the plug-in folder, the plug-in folder
// handed to the archive's install helper, the host started on what the helper
// installed, then the helper's uninstall. The host is the stand-in host; the
// frames through the installed plug-in must be those of the body alone.
#include <gtest/gtest.h>

#include <string>

#include "standin/paths.h"
#include "standin/temp_folder.h"
#include "tests/fixture/worker_counts.h"
#include "tests/release/build_paths.h"
#include "tests/release/folder_files.h"
#include "tests/release/run_command.h"

namespace {

// The stand-in host's lines for the processed frames, in order.
std::string FrameLines(const std::string& output) {
    std::string frames;
    size_t at = 0;
    while ((at = output.find("\nframe ", at)) != std::string::npos) {
        const size_t end = output.find('\n', at + 1);
        frames += output.substr(at + 1, end - at - 1) + "\n";
        at = end;
    }
    return frames;
}

CommandResult Helper(int workers, const std::string& switches, const std::string& folder) {
    const std::string line = "cmd.exe /s /c \"\"" + UnpackedArchivePath(workers) +
                             "\\install-copies.cmd\" " + switches + " \"" + folder + "\"\"";
    // The answer is for a test build's question before it installs; a build
    // for a real body asks none.
    return RunCommand(line, UnpackedArchivePath(workers), "1\r\n");
}

CommandResult Host(const std::string& module, const std::string& directory) {
    const std::string line =
        "\"" + standin::BuildPath("bin/standin_host.exe") + "\" \"" + module + "\" --frames 12";
    return RunCommand(line, directory);
}

class FromArchive : public testing::TestWithParam<int> {};

TEST_P(FromArchive, InstallsAWorkingPluginAndUninstallsIt) {
    const int workers = GetParam();
    const standin::TempFolder folder("brennik host plug-ins (x86)");
    const std::string body = ReadFileBytes(standin::BodyPath("tarvex.dll"));
    ASSERT_FALSE(body.empty());
    WriteDatedLongAgo(folder.File("tarvex.dll"), body);
    const CommandResult alone = Host(folder.Path() + "\\tarvex.dll", folder.Path());
    ASSERT_TRUE(alone.started);
    const std::string expected = FrameLines(alone.output);
    ASSERT_NE(expected.find("frame   11 result"), std::string::npos) << alone.output;

    const CommandResult install = Helper(workers, "/install /nopause", folder.Path());
    ASSERT_TRUE(install.started);
    ASSERT_EQ(install.exitCode, 0u) << install.output;

    const CommandResult host = Host(folder.Path() + "\\Brennik.auf", folder.Path());
    ASSERT_TRUE(host.started);
    EXPECT_EQ(FrameLines(host.output), expected) << host.output;
    // The plug-in ran to the host's exit call: no fatal error ended it.
    EXPECT_NE(host.output.find("\nexit "), std::string::npos) << host.output;

    const CommandResult uninstall = Helper(workers, "/uninstall /nopause", folder.Path());
    ASSERT_TRUE(uninstall.started);
    EXPECT_EQ(uninstall.exitCode, 0u) << uninstall.output;
    const auto left = Snapshot(folder.Path());
    ASSERT_EQ(left.size(), 1u) << uninstall.output;
    EXPECT_TRUE(left.count("tarvex.dll") == 1 && left.at("tarvex.dll").bytes == body);
}

INSTANTIATE_TEST_SUITE_P(Archives, FromArchive, fixture::AllWorkerCounts(), fixture::WorkersName);

}  // namespace
