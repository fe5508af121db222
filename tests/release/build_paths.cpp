#include "tests/release/build_paths.h"

#include "standin/paths.h"

namespace {

// The paths are the build tree's with backslashes (standin::BuildPath): cmd.exe
// takes a forward slash in a batch file's path for a switch.
std::string InRelease(const std::string& relative) {
    return standin::BuildPath((BRENNIK_RELEASE_IN_BUILD "/" + relative).c_str());
}

}  // namespace

std::string InstallHelperPath(int workers) {
    return InRelease("w" + std::to_string(workers) + "/install-copies.cmd");
}

std::string UnpackedArchivePath(int workers) {
    return InRelease("stage/" BRENNIK_RELEASE_STEM "-w" + std::to_string(workers));
}

std::string StandinCommandsDirectory() {
    return standin::BuildPath(BRENNIK_STANDINS_IN_BUILD);
}

std::string GuideMarkdownPath(const std::string& name) {
    return InRelease("markdown/" + name + ".md");
}

std::string ReleaseCommonPath(const std::string& name) {
    return InRelease("common/" + name);
}

std::string ChoiceTextPath() {
    return InRelease(BRENNIK_RELEASE_STEM "-choose.txt");
}
