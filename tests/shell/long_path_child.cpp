// Child process for plug-in paths beyond MAX_PATH: loads the plug-in with
// LoadLibraryW (the ANSI load refuses such paths), replaces its MessageBoxA
// and ExitProcess by recorders and calls GetFilterTable. The report has the
// lines of standin's fatal_child: "box text=<hex> caption=<hex> style=<hex>
// owner=<hex>", "exit <code>", "no-fatal", "error <why>".
//
//   long_path_child <plug-in path> <report file>
#include <windows.h>

#include <cstdio>
#include <string>

#include "shell/host_records.h"
#include "standin/fatal_run.h"
#include "standin/import_patch.h"

namespace {

HANDLE Report = INVALID_HANDLE_VALUE;

void Write(const std::string& line) {
    const std::string text = line + "\n";
    DWORD written = 0;
    WriteFile(Report, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    FlushFileBuffers(Report);
}

std::string Hex(uintptr_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "%08lx", static_cast<unsigned long>(v));
    return b;
}

int WINAPI RecordMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
    Write("box text=" + standin::HexEncode(text != nullptr ? text : "") +
          " caption=" + standin::HexEncode(caption != nullptr ? caption : "") +
          " style=" + Hex(style) + " owner=" + Hex(reinterpret_cast<uintptr_t>(owner)));
    return IDOK;
}

void WINAPI RecordExitProcess(UINT code) {
    Write("exit " + std::to_string(code));
    ExitProcess(code);
}

[[noreturn]] void Fail(const std::string& why) {
    Write("error " + why);
    ExitProcess(standin::ChildErrorExit);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        return static_cast<int>(standin::ChildErrorExit);
    }
    Report = CreateFileA(argv[2], GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    if (Report == INVALID_HANDLE_VALUE) {
        return static_cast<int>(standin::ChildErrorExit);
    }
    const std::string path = argv[1];
    HMODULE plugin = LoadLibraryW(std::wstring(path.begin(), path.end()).c_str());
    if (plugin == nullptr) {
        Fail("load failed " + std::to_string(GetLastError()));
    }
    if (standin::PatchImport(plugin, "user32.dll", "MessageBoxA",
                             reinterpret_cast<void*>(&RecordMessageBox)) == nullptr ||
        standin::PatchImport(plugin, "kernel32.dll", "ExitProcess",
                             reinterpret_cast<void*>(&RecordExitProcess)) == nullptr) {
        Fail("cannot replace the plug-in's imports");
    }
    auto get = reinterpret_cast<GetFilterTableFn>(
        reinterpret_cast<void*>(GetProcAddress(plugin, "GetFilterTable")));
    if (get == nullptr) {
        Fail("no GetFilterTable");
    }
    get();
    Write("no-fatal");
    ExitProcess(standin::ChildNoFatalExit);
}
