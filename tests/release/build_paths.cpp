#include "tests/release/build_paths.h"

#include <windows.h>

#include "standin/paths.h"

namespace {

// `relative` from the program's directory, as a full path with backslashes:
// cmd.exe takes a forward slash in a batch file's path for a switch.
std::string FromProgramDirectory(std::string relative) {
    for (char& c : relative) {
        if (c == '/') {
            c = '\\';
        }
    }
    const std::string joined = standin::ExeDirectory() + "\\" + relative;
    char full[MAX_PATH * 4] = {};
    const DWORD n = GetFullPathNameA(joined.c_str(), sizeof full, full, nullptr);
    return n > 0 && n < sizeof full ? std::string(full, n) : joined;
}

}  // namespace

std::string InstallHelperPath(int workers) {
    return FromProgramDirectory(BRENNIK_RELEASE_FROM_BIN "/w" + std::to_string(workers) +
                                "/install-copies.cmd");
}

std::string UnpackedArchivePath(int workers) {
    return FromProgramDirectory(BRENNIK_RELEASE_FROM_BIN "/stage/" BRENNIK_RELEASE_STEM "-w" +
                                std::to_string(workers));
}

std::string StandinHostPath() {
    return standin::ExeDirectory() + "\\standin_host.exe";
}

std::string FcStandinDirectory() {
    return FromProgramDirectory(BRENNIK_FC_STANDIN_FROM_BIN);
}

std::string ReleaseCommonPath(const std::string& name) {
    return FromProgramDirectory(BRENNIK_RELEASE_FROM_BIN "/common/" + name);
}

std::string ChoiceTextPath() {
    return FromProgramDirectory(BRENNIK_RELEASE_FROM_BIN "/" BRENNIK_RELEASE_STEM "-choose.txt");
}
