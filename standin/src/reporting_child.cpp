// The test process's side of the report: starting the child, a bounded wait,
// and reading back what it wrote.
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "base/owners.h"
#include "standin/child_report.h"
#include "standin/temp_folder.h"

namespace standin {
namespace {

// A file that cannot be opened reads as empty, so a child that never wrote its report gives no
// lines to parse.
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

// Two digits make one byte, so "4F4B" becomes "OK". A single digit left at the end is ignored.
std::string HexDecode(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<char>(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16)));
    }
    return out;
}

std::string Field(const std::string& line, const std::string& key) {
    // The leading space keeps a key from matching the tail of a longer one: "text" is not found
    // inside "context=". Values end at the next space, which is why free text travels as hex.
    const std::string needle = " " + key + "=";
    size_t at = line.find(needle);
    if (at == std::string::npos) {
        return std::string();
    }
    at += needle.size();
    const size_t end = line.find(' ', at);
    return line.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

uint32_t Hex32(const std::string& s) {
    return static_cast<uint32_t>(std::strtoul(s.c_str(), nullptr, 16));
}

// What follows the line's first word.
std::string Rest(const std::string& line, const std::string& word) {
    // Skips the word and one space: "step load module" gives "load module". A line with nothing
    // after its word gives an empty string.
    return line.size() > word.size() ? line.substr(word.size() + 1) : std::string();
}

// Reads the report line by line into run, choosing by the first word and ignoring words it does
// not know. For boxes and exits the first line counts, while for steps and errors the last one
// wins.
void Parse(FatalRun& run) {
    std::istringstream in(run.report);
    std::string line;
    std::string mainThread;
    while (std::getline(in, line)) {
        // The file was read in binary mode, so a carriage return would otherwise stay attached to
        // the last value.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const std::string word = line.substr(0, line.find(' '));
        if (word == "main-thread") {
            mainThread = Rest(line, word);
        } else if (word == "step") {
            run.lastStep = Rest(line, word);
        } else if (word == "box") {
            // Later boxes raise the count but do not replace the details of the first.
            if (run.boxCount++ == 0) {
                run.boxShown = true;
                run.text = HexDecode(Field(line, "text"));
                run.caption = HexDecode(Field(line, "caption"));
                run.style = Hex32(Field(line, "style"));
                run.owner =
                    reinterpret_cast<HWND>(static_cast<uintptr_t>(Hex32(Field(line, "owner"))));
                // Needs the main-thread line to come before the box line, as the identifier is
                // compared as text right here.
                run.boxOnMainThread = Field(line, "thread") == mainThread;
            }
        } else if (word == "exit") {
            if (!run.exitRecorded) {
                run.exitRecorded = true;
                run.recordedExitCode =
                    static_cast<uint32_t>(std::strtoul(Rest(line, word).c_str(), nullptr, 10));
            }
        } else if (word == "no-fatal") {
            run.noFatal = true;
        } else if (word == "error") {
            run.error = Rest(line, word);
        }
    }
}

}  // namespace

FatalRun RunReportingChild(const std::string& exePath, const std::vector<std::string>& args,
                           DWORD timeoutMs) {
    FatalRun run;
    const TempFolder folder;
    const std::string report = folder.File("report.txt");
    // The child receives the report path as its first argument, ahead of the caller's own, each in
    // quotes so that spaces do not split it.
    std::string command = "\"" + exePath + "\" \"" + report + "\"";
    for (const std::string& a : args) {
        command += " \"" + a + "\"";
    }
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    // CreateProcessA takes a pointer to non-const characters, so the command is copied into a
    // buffer with its own terminator.
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    if (!CreateProcessA(exePath.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &si, &pi)) {
        run.error = "cannot start " + exePath;
        return run;
    }
    run.started = true;
    // The thread handle is not needed; closing it does not stop the child.
    CloseHandle(pi.hThread);
    const KernelHandle process(pi.hProcess);
    if (WaitForSingleObject(process.get(), timeoutMs) != WAIT_OBJECT_0) {
        run.timedOut = true;
        TerminateProcess(process.get(), 0xDEAD);
        // TerminateProcess merely starts the ending, so a second wait of up to 10 seconds lets the
        // child go before its exit code and report are read.
        WaitForSingleObject(process.get(), 10000);
    }
    GetExitCodeProcess(process.get(), &run.exitCode);
    // Read after a timeout as well: the lines written so far still show the last step reached.
    run.report = ReadFile(report);
    Parse(run);
    return run;
}

}  // namespace standin
