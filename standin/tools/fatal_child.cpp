// Child process of the fatal-error harness: loads a module, replaces its
// MessageBoxA and ExitProcess imports by recorders that write to a report
// file, and runs one scenario on it.
//
//   fatal_child <module> <scenario> <report file> [key=value ...]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "standin/fatal_run.h"
#include "standin/host.h"
#include "standin/import_patch.h"

namespace {

HANDLE Report = INVALID_HANDLE_VALUE;
CRITICAL_SECTION ReportLock;

void Write(const std::string& line) {
    EnterCriticalSection(&ReportLock);
    std::string text = line + "\n";
    DWORD written = 0;
    WriteFile(Report, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    FlushFileBuffers(Report);
    LeaveCriticalSection(&ReportLock);
}

std::string Hex(uint32_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "%08lx", static_cast<unsigned long>(v));
    return b;
}

int WINAPI RecordMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
    Write("box text=" + standin::HexEncode(text != nullptr ? text : "") + " caption=" +
          standin::HexEncode(caption != nullptr ? caption : "") + " style=" + Hex(style) +
          " owner=" + Hex(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(owner))) +
          " thread=" + std::to_string(GetCurrentThreadId()));
    return IDOK;
}

void WINAPI RecordExitProcess(UINT code) {
    // The lock is kept: a second thread on its way out waits here until the
    // process is gone, so the report holds one exit and nothing after it.
    EnterCriticalSection(&ReportLock);
    std::string text = "exit " + std::to_string(code) + "\n";
    DWORD written = 0;
    WriteFile(Report, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    FlushFileBuffers(Report);
    ExitProcess(code);
}

[[noreturn]] void Fail(const std::string& why) {
    Write("error " + why);
    ExitProcess(standin::ChildErrorExit);
}

struct Scenario {
    std::string name;
    std::vector<int32_t> frames{0};
    int32_t updateArgument = 0;
    std::vector<std::pair<int, int32_t>> values;
    standin::ClipFormat clip;
};

std::vector<int32_t> ParseList(const std::string& s) {
    std::vector<int32_t> out;
    size_t at = 0;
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

Scenario ParseScenario(int argc, char** argv) {
    Scenario s;
    s.name = argv[2];
    bool widthGiven = false;
    bool lineBytesGiven = false;
    bool maxHeightGiven = false;
    for (int i = 4; i < argc; ++i) {
        std::string arg = argv[i];
        size_t eq = arg.find('=');
        if (eq == std::string::npos) {
            Fail("bad scenario argument " + arg);
        }
        std::string key = arg.substr(0, eq);
        std::string value = arg.substr(eq + 1);
        int32_t n = static_cast<int32_t>(std::strtol(value.c_str(), nullptr, 0));
        if (key == "frames") {
            s.frames = ParseList(value);
        } else if (key == "update") {
            s.updateArgument = n;
        } else if (key == "set") {
            std::vector<int32_t> pair = ParseList(value.replace(value.find(':'), 1, ","));
            if (pair.size() != 2) {
                Fail("bad set " + arg);
            }
            s.values.emplace_back(pair[0], pair[1]);
        } else if (key == "width") {
            s.clip.Width = s.clip.MaxWidth = n;
            widthGiven = true;
        } else if (key == "height") {
            s.clip.Height = n;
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
            Fail("unknown scenario argument " + key);
        }
    }
    if (widthGiven && !lineBytesGiven) {
        s.clip.LineBytes = 4 * s.clip.Width;
    }
    return s;
}

void Patch(HMODULE module) {
    if (standin::PatchImport(module, "user32.dll", "MessageBoxA",
                             reinterpret_cast<void*>(&RecordMessageBox)) == nullptr) {
        Write("unpatched MessageBoxA");
    }
    if (standin::PatchImport(module, "kernel32.dll", "ExitProcess",
                             reinterpret_cast<void*>(&RecordExitProcess)) == nullptr) {
        Write("unpatched ExitProcess");
    }
}

void Run(const Scenario& s, standin::Host& host) {
    const std::string& n = s.name;
    if (n == "gettable") {
        return;
    }
    for (const auto& [index, value] : s.values) {
        FilterTable* t = host.Table();
        if (t->ValuesA == nullptr || index < 0 || index >= t->ValueCountA) {
            Fail("cannot set ValuesA[" + std::to_string(index) + "]");
        }
        t->ValuesA[index] = value;
    }
    Write("step init");
    host.Init();
    if (n == "init") {
        return;
    }
    if (n == "process" || n == "full") {
        for (int32_t f : s.frames) {
            Write("step process " + std::to_string(f));
            host.Process(f);
        }
    }
    if (n == "update" || n == "full") {
        Write("step update");
        host.Update(s.updateArgument);
    }
    if (n == "exit" || n == "full") {
        Write("step exit");
        host.Exit();
    }
}

}  // namespace

int main(int argc, char** argv) {
    InitializeCriticalSection(&ReportLock);
    if (argc < 4) {
        std::fprintf(stderr, "usage: fatal_child <module> <scenario> <report> [key=value ...]\n");
        return static_cast<int>(standin::ChildErrorExit);
    }
    Report = CreateFileA(argv[3], GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    if (Report == INVALID_HANDLE_VALUE) {
        return static_cast<int>(standin::ChildErrorExit);
    }
    Write("main-thread " + std::to_string(GetCurrentThreadId()));
    Scenario s = ParseScenario(argc, argv);
    const std::string& n = s.name;
    if (n != "gettable" && n != "init" && n != "process" && n != "update" && n != "exit" &&
        n != "full") {
        Fail("unknown scenario " + n);
    }
    {
        standin::HostOptions options;
        options.beforeGetTable = &Patch;
        options.keepPixels = false;
        Write("step gettable");
        standin::Host host(argv[1], s.clip, options);
        if (!host.ModuleLoaded()) {
            Fail("load failed " + std::to_string(host.LoadError()));
        }
        if (!host.HasGetFilterTable()) {
            Fail("no GetFilterTable");
        }
        if (host.Table() == nullptr) {
            Write("null-table");
        } else {
            Run(s, host);
        }
        Write("step unload");
    }
    Write("no-fatal");
    CloseHandle(Report);
    ExitProcess(standin::ChildNoFatalExit);
}
