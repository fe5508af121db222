#include "tests/release/build_paths.h"

#include <windows.h>

namespace {

// `relative` from the program's directory, as a full path with backslashes:
// cmd.exe takes a forward slash in a batch file's path for a switch.
std::string FromProgramDirectory(std::string relative) {
    for (char& c : relative) {
        if (c == '/') {
            c = '\\';
        }
    }
    const std::string joined = ProgramDirectory() + relative;
    char full[MAX_PATH * 4] = {};
    const DWORD n = GetFullPathNameA(joined.c_str(), sizeof full, full, nullptr);
    return n > 0 && n < sizeof full ? std::string(full, n) : joined;
}

}  // namespace

std::string ProgramDirectory() {
    char path[MAX_PATH * 4] = {};
    const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string dir(path, n);
    return dir.substr(0, dir.find_last_of("\\/") + 1);
}

std::string DeliverablePath(int workers) {
    return FromProgramDirectory(BRENNIK_DELIVERABLES_FROM_BIN "/brennik-w" +
                                std::to_string(workers) + "/Brennik.auf");
}

std::string InstallHelperPath(int workers) {
    return FromProgramDirectory(BRENNIK_RELEASE_FROM_BIN "/w" + std::to_string(workers) +
                                "/install-copies.cmd");
}

std::string UnpackedArchivePath(int workers) {
    return FromProgramDirectory(BRENNIK_RELEASE_FROM_BIN "/stage/" BRENNIK_RELEASE_STEM "-w" +
                                std::to_string(workers));
}

std::string TestBodyPath() {
    return FromProgramDirectory(BRENNIK_BODIES_FROM_BIN "/tarvex.dll");
}

std::string StandinHostPath() {
    return ProgramDirectory() + "standin_host.exe";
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
