/*
 * Runs a child program on one plug-in under a time limit and turns the text report it leaves into
 * a FatalRun. The child gets the report's path as its second argument; after it has ended, the
 * whole file is read and parsed line by line. Start, timeout and exit code come from the process
 * itself, not from the report.
 */
#include "tests/shell/long_path_run.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "standin/paths.h"

namespace shelltest {
namespace {

// The key must follow a space and precede "=": in "box style=10 owner=0", "owner" gives "0". For
// the last field, substr clamps the huge count made from npos to the line's end. A missing key
// gives an empty string, which strtoul reads as 0.
std::string Field(const std::string& line, const std::string& key) {
    const std::string needle = " " + key + "=";
    size_t at = line.find(needle);
    if (at == std::string::npos) {
        return std::string();
    }
    at += needle.size();
    return line.substr(at, line.find(' ', at) - at);
}

void Parse(standin::FatalRun& run) {
    std::istringstream in(run.report);
    std::string line;
    while (std::getline(in, line)) {
        const std::string word = line.substr(0, line.find(' '));
        const std::string rest = line.size() > word.size() ? line.substr(word.size() + 1) : "";
        // Counts each box line, but only the first one fills the fields, so a later box cannot
        // overwrite them.
        if (word == "box" && run.boxCount++ == 0) {
            run.boxShown = true;
            run.text = standin::HexDecode(Field(line, "text"));
            run.caption = standin::HexDecode(Field(line, "caption"));
            run.style = std::strtoul(Field(line, "style").c_str(), nullptr, 16);
            run.owner = reinterpret_cast<HWND>(
                static_cast<uintptr_t>(std::strtoul(Field(line, "owner").c_str(), nullptr, 16)));
        } else if (word == "exit" && !run.exitRecorded) {
            run.exitRecorded = true;
            run.recordedExitCode = std::strtoul(rest.c_str(), nullptr, 10);
        } else if (word == "no-fatal") {
            run.noFatal = true;
        } else if (word == "error") {
            run.error = rest;
        }
    }
}

}  // namespace

standin::FatalRun RunLongPathChild(const std::string& pluginPath, DWORD timeoutMs) {
    standin::FatalRun run;
    standin::TempDir dir;
    const std::string report = dir.File("report.txt");
    const std::string exe = standin::BuildPath("bin/long_path_child.exe");
    std::string command = "\"" + exe + "\" \"" + pluginPath + "\" \"" + report + "\"";
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi)) {
        run.error = "cannot start " + exe;
        return run;
    }
    run.started = true;
    CloseHandle(pi.hThread);
    if (WaitForSingleObject(pi.hProcess, timeoutMs) != WAIT_OBJECT_0) {
        run.timedOut = true;
        TerminateProcess(pi.hProcess, 0xDEAD);
        // TerminateProcess returns before the process is gone; this wait lets it end before its
        // exit code and report are read.
        WaitForSingleObject(pi.hProcess, 10000);
    }
    GetExitCodeProcess(pi.hProcess, &run.exitCode);
    CloseHandle(pi.hProcess);
    std::ifstream in(report, std::ios::binary);
    run.report.assign(std::istreambuf_iterator<char>(in), {});
    Parse(run);
    return run;
}

}  // namespace shelltest
