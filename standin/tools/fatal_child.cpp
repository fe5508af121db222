// Child process of the fatal-error harness: loads a module, replaces its
// MessageBoxA and ExitProcess imports by the report's recorders, and runs one
// scenario on it.
//
//   fatal_child <report file> <module> <scenario> [key=value ...]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "standin/child_report.h"
#include "standin/host.h"

namespace {

using standin::ReportError;
using standin::ReportStep;

// What one run does, filled from the command line. Unless told otherwise it processes frame 0
// alone; values holds index and value pairs that are written into ValuesA in the order given.
struct Scenario {
    std::string name;
    std::vector<int32_t> frames{0};
    int32_t updateArgument = 0;
    std::vector<std::pair<int, int32_t>> values;
    standin::ClipFormat clip;
};

// Splits at commas and skips empty items: "3,,0x10" gives 3 and 16. Base 0 lets strtol read hex
// and octal prefixes, so "010" is 8. An empty string gives an empty list.
std::vector<int32_t> ParseList(const std::string& s) {
    std::vector<int32_t> out;
    size_t at = 0;
    // The bound includes s.size() so that a trailing comma leads to one last empty item, for which
    // substr is still valid.
    while (at <= s.size()) {
        size_t comma = s.find(',', at);
        std::string item =
            s.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        if (!item.empty()) {
            out.push_back(static_cast<int32_t>(std::strtol(item.c_str(), nullptr, 0)));
        }
        if (comma == std::string::npos) {
            break;
        }
        at = comma + 1;
    }
    return out;
}

// Reads the key=value arguments from argv[4] on. The three flags record which sizes were given
// outright, so that derived sizes do not depend on the order of the arguments.
Scenario ParseScenario(int argc, char** argv) {
    Scenario s;
    s.name = argv[3];
    bool widthGiven = false;
    bool lineBytesGiven = false;
    bool maxHeightGiven = false;
    for (int i = 4; i < argc; ++i) {
        std::string arg = argv[i];
        size_t eq = arg.find('=');
        if (eq == std::string::npos) {
            ReportError("bad scenario argument " + arg);
        }
        std::string key = arg.substr(0, eq);
        std::string value = arg.substr(eq + 1);
        // Parsed for every key but used only by the numeric ones; frames and set parse the text
        // themselves.
        int32_t n = static_cast<int32_t>(std::strtol(value.c_str(), nullptr, 0));
        if (key == "frames") {
            s.frames = ParseList(value);
        } else if (key == "update") {
            s.updateArgument = n;
        } else if (key == "set") {
            // Turns the pair into a two-item list: "3:0x10" becomes "3,0x10", that is index 3 and
            // value 16.
            std::vector<int32_t> pair = ParseList(value.replace(value.find(':'), 1, ","));
            if (pair.size() != 2) {
                ReportError("bad set " + arg);
            }
            s.values.emplace_back(pair[0], pair[1]);
        } else if (key == "width") {
            s.clip.Width = s.clip.MaxWidth = n;
            widthGiven = true;
        } else if (key == "height") {
            s.clip.Height = n;
            // The maximum follows the height until maxheight is given; after that it stays,
            // whichever of the two came first.
            if (!maxHeightGiven) {
                s.clip.MaxHeight = n;
            }
        } else if (key == "maxheight") {
            s.clip.MaxHeight = n;
            maxHeightGiven = true;
        } else if (key == "linebytes") {
            s.clip.LineBytes = n;
            lineBytesGiven = true;
        } else if (key == "count") {
            s.clip.FrameCount = n;
        } else {
            ReportError("unknown scenario argument " + key);
        }
    }
    // Done after the loop, since linebytes may follow width. At four bytes a pixel, width=100
    // gives rows of 400 bytes.
    if (widthGiven && !lineBytesGiven) {
        s.clip.LineBytes = 4 * s.clip.Width;
    }
    return s;
}

// A module that imports only one of the two still runs: the report says
// which one went unrecorded.
void Patch(HMODULE module) {
    standin::InstallFatalRecorders(module);
}

// Carries out the scenario on a loaded table. Single scenarios stop after their own callback, so
// "process" never calls Exit, while "full" goes through all four in order.
void Run(const Scenario& s, standin::Host& host) {
    const std::string& n = s.name;
    if (n == "gettable") {
        return;
    }
    // Written before Init, so the module already finds the values there when it initialises. The
    // index is checked against the table's own count first.
    for (const auto& [index, value] : s.values) {
        FilterTable* t = host.Table();
        if (t->ValuesA == nullptr || index < 0 || index >= t->ValueCountA) {
            ReportError("cannot set ValuesA[" + std::to_string(index) + "]");
        }
        t->ValuesA[index] = value;
    }
    // Steps are reported before the call they name, so if the process ends inside a callback, the
    // last step in the report tells which one it was.
    ReportStep("init");
    host.Init();
    if (n == "init") {
        return;
    }
    if (n == "process" || n == "full") {
        for (int32_t f : s.frames) {
            ReportStep("process " + std::to_string(f));
            host.Process(f);
        }
    }
    if (n == "update" || n == "full") {
        ReportStep("update");
        host.Update(s.updateArgument);
    }
    if (n == "exit" || n == "full") {
        ReportStep("exit");
        host.Exit();
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: fatal_child <report> <module> <scenario> [key=value ...]\n");
        return static_cast<int>(standin::ChildErrorExit);
    }
    // Later errors go through the report, so only a failure to open it has to be told by the exit
    // code alone.
    if (!standin::OpenReport(argv[1])) {
        return static_cast<int>(standin::ChildErrorExit);
    }
    Scenario s = ParseScenario(argc, argv);
    const std::string& n = s.name;
    if (n != "gettable" && n != "init" && n != "process" && n != "update" && n != "exit" &&
        n != "full") {
        ReportError("unknown scenario " + n);
    }
    {
        standin::HostOptions options;
        options.beforeGetTable = &Patch;
        options.keepPixels = false;
        // The host's constructor loads the module and fetches its table, so this step must be
        // reported ahead of it.
        ReportStep("gettable");
        standin::Host host(argv[2], s.clip, options);
        if (!host.ModuleLoaded()) {
            ReportError("load failed " + std::to_string(host.LoadError()));
        }
        if (!host.HasGetFilterTable()) {
            ReportError("no GetFilterTable");
        }
        // A null table is a result to record, not an error: the run still goes on to unload and
        // finish.
        if (host.Table() == nullptr) {
            standin::ReportLine("null-table");
        } else {
            Run(s, host);
        }
        // The host is destroyed at the closing brace below, so this line precedes the unloading,
        // and ReportDone is reached only once that has gone through.
        ReportStep("unload");
    }
    standin::ReportDone();
}
