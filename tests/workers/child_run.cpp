/*
 * Starts a child process, waits for it within a bound, and turns its exit code and report file
 * into a ChildRun. RunChild reads the report only after the process has ended or been terminated,
 * then Parse fills the fields from its lines. The remaining functions compose fatal error texts,
 * with the code or system error filled in.
 */
#include "tests/workers/child_run.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "standin/fatal_run.h"
#include "standin/paths.h"
#include "tests/workers/child_protocol.h"

namespace workers_test {
namespace {

// The build tag the plug-in puts before every code.
constexpr const char BuildTag[] = "011";

// A file that cannot be opened gives an empty string, which leaves Parse with no lines and the
// run's fields as they were.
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

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> w) {
        out.push_back(w);
    }
    return out;
}

void Parse(ChildRun& run) {
    std::istringstream in(run.report);
    std::string line;
    while (std::getline(in, line)) {
        const std::vector<std::string> w = Words(line);
        if (w.empty()) {
            continue;
        }
        if (w[0] == BoxTag && w.size() >= 3) {
            // Each box is counted, but only the first one's contents are kept.
            if (run.boxCount++ == 0) {
                run.text = standin::HexDecode(w[1]);
                run.caption = standin::HexDecode(w[2]);
                run.style = w.size() > 3 ? std::strtoul(w[3].c_str(), nullptr, 16) : 0;
                run.owner = w.size() > 4 ? std::strtoul(w[4].c_str(), nullptr, 16) : 0;
            }
        } else if (w[0] == ExitTag && w.size() == 2 && !run.exitRecorded) {
            // Later exit lines are ignored, so the recorded code is that of the first.
            run.exitRecorded = true;
            run.recordedExitCode = std::strtoul(w[1].c_str(), nullptr, 10);
        } else if (w[0] == StepTag) {
            // Takes everything after the first space, so a step name may hold spaces: in "step
            // init 2" the space is at 4 and the name is "init 2".
            run.lastStep = line.substr(line.find(' ') + 1);
        } else if (w[0] == DoneTag) {
            run.done = true;
        } else if (w[0] == ErrorTag) {
            run.error = line;
        }
    }
}

}  // namespace

ChildRun RunChild(const char* exe, const std::vector<std::string>& args) {
    ChildRun run;
    standin::TempDir dir;
    const std::string report = dir.File("report.txt");
    const std::string path = standin::BuildPath((std::string("bin/") + exe).c_str());
    std::string command = "\"" + path + "\" \"" + report + "\"";
    for (const std::string& a : args) {
        command += " \"" + a + "\"";
    }
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    // CreateProcessA takes a non-const command line, hence a buffer of its own with the
    // terminating null added.
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    if (!CreateProcessA(path.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &si, &pi)) {
        run.error = "cannot start " + path;
        return run;
    }
    run.started = true;
    CloseHandle(pi.hThread);
    // Well above the child's own patience: a child that hangs is a fault of its own.
    if (WaitForSingleObject(pi.hProcess, 3 * ChildPatienceMs) != WAIT_OBJECT_0) {
        // Reached after 3 * 20000 ms, one minute. The report is still read below, so the last step
        // shows where the child hung.
        run.timedOut = true;
        TerminateProcess(pi.hProcess, 0xDEAD);
        // TerminateProcess only starts the termination, so this waits for the end before the exit
        // code and the report are read.
        WaitForSingleObject(pi.hProcess, 10000);
    }
    GetExitCodeProcess(pi.hProcess, &run.exitCode);
    CloseHandle(pi.hProcess);
    run.report = ReadFile(report);
    Parse(run);
    return run;
}

std::string PlainFatalText(int code) {
    char b[512];
    std::snprintf(b, sizeof b,
                  "想定外のエラーを検出しました。\n処理を続行できないので強制終了します。\n\n"
                  "[ %s - %d ] ← この数字を作者に知らせてください。\n\n",
                  BuildTag, code);
    return b;
}

// The text is appended after formatting, so its length is not bound by the buffer and a percent
// sign in it stays as it is. Code 7 gives "[ 011 - 7 ] " before the text.
std::string FatalTextWith(int code, const std::string& text) {
    char b[256];
    std::snprintf(b, sizeof b,
                  "エラーを検出しました。\n処理を続行できないので強制終了します。\n\n[ %s - %d ] ",
                  BuildTag, code);
    return b + text + "\n\n";
}

std::string LoaderText(const std::string& name, const std::string& path, DWORD error) {
    char system[1024] = {};
    // Inserts are ignored because no arguments are passed for them. On failure the count is 0 and
    // the system text stays empty.
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, error, 0, system, sizeof system - 1, nullptr);
    std::string systemText(system, n);
    // System messages usually end in a line break, which would otherwise split the closing
    // parenthesis from the text.
    if (systemText.size() >= 2 && systemText.compare(systemText.size() - 2, 2, "\r\n") == 0) {
        systemText.resize(systemText.size() - 2);
    }
    char code[16];
    // Eight hex digits with leading zeros: error 126 becomes 0000007e.
    std::snprintf(code, sizeof code, "%08lx", static_cast<unsigned long>(error));
    return "フィルタ本体のDLLを読込めません。\n対象のDLLのファイル名 = " + name +
           "\n対象のDLLのフルパス = " + path + "\nエラーコード = " + code + "(" + systemText + ")";
}

}  // namespace workers_test
