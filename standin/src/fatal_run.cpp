#include "standin/fatal_run.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "standin/paths.h"

namespace standin {
namespace {

std::string ReadFile(const std::string& path) {
    std::string out;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        return out;
    }
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        out.append(buffer, n);
    }
    std::fclose(f);
    return out;
}

std::string Field(const std::string& line, const std::string& key) {
    std::string needle = " " + key + "=";
    size_t at = line.find(needle);
    if (at == std::string::npos) {
        return std::string();
    }
    at += needle.size();
    size_t end = line.find(' ', at);
    return line.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

uint32_t Hex32(const std::string& s) {
    return static_cast<uint32_t>(std::strtoul(s.c_str(), nullptr, 16));
}

void Parse(FatalRun& run) {
    std::istringstream in(run.report);
    std::string line;
    std::string mainThread;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::string word = line.substr(0, line.find(' '));
        if (word == "main-thread") {
            mainThread = line.substr(word.size() + 1);
        } else if (word == "step") {
            run.lastStep = line.substr(word.size() + 1);
        } else if (word == "box") {
            if (run.boxCount++ == 0) {
                run.boxShown = true;
                run.text = HexDecode(Field(line, "text"));
                run.caption = HexDecode(Field(line, "caption"));
                run.style = Hex32(Field(line, "style"));
                run.owner =
                    reinterpret_cast<HWND>(static_cast<uintptr_t>(Hex32(Field(line, "owner"))));
                run.boxOnMainThread = Field(line, "thread") == mainThread;
            }
        } else if (word == "exit") {
            if (!run.exitRecorded) {
                run.exitRecorded = true;
                run.recordedExitCode =
                    static_cast<uint32_t>(std::strtoul(line.c_str() + 5, nullptr, 10));
            }
        } else if (word == "no-fatal") {
            run.noFatal = true;
        } else if (word == "error") {
            run.error = line.size() > 6 ? line.substr(6) : std::string();
        }
    }
}

}  // namespace

std::string HexEncode(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

std::string HexDecode(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<char>(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16)));
    }
    return out;
}

FatalRun RunFatalChild(const std::string& modulePath, const std::string& scenario,
                       const std::vector<std::string>& scenarioArgs, DWORD timeoutMs) {
    FatalRun run;
    TempDir dir;
    const std::string report = dir.File("report.txt");
    const std::string exe = BuildPath("bin/fatal_child.exe");
    std::string command =
        "\"" + exe + "\" \"" + modulePath + "\" " + scenario + " \"" + report + "\"";
    for (const std::string& a : scenarioArgs) {
        command += " \"" + a + "\"";
    }
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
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
        WaitForSingleObject(pi.hProcess, 10000);
    }
    GetExitCodeProcess(pi.hProcess, &run.exitCode);
    CloseHandle(pi.hProcess);
    run.report = ReadFile(report);
    Parse(run);
    return run;
}

}  // namespace standin
