// The child's side of the report: the file, the recorders and the child's
// own ends.
#include "standin/child_report.h"

#include <cstdio>

#include "standin/import_patch.h"

namespace standin {
namespace {

HANDLE ReportFile = INVALID_HANDLE_VALUE;
CRITICAL_SECTION ReportLock;

// The recorders may sit in this executable's own import slots, so the child
// ends through kernel32's entry itself.
[[noreturn]] void EndProcess(UINT code) {
    using ExitProcessFn = void(WINAPI*)(UINT);
    const auto exitProcess = reinterpret_cast<ExitProcessFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "ExitProcess")));
    exitProcess(code);
    __builtin_unreachable();  // ExitProcess does not come back
}

void WriteLocked(const std::string& line) {
    const std::string text = line + "\n";
    DWORD written = 0;
    WriteFile(ReportFile, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    FlushFileBuffers(ReportFile);
}

std::string Hex32(uint32_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "%08lx", static_cast<unsigned long>(v));
    return b;
}

std::string HexBytes(const char* bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const char* p = bytes != nullptr ? bytes : ""; *p != '\0'; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

int WINAPI RecordMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
    ReportLine("box text=" + HexBytes(text) + " caption=" + HexBytes(caption) +
               " style=" + Hex32(style) +
               " owner=" + Hex32(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(owner))) +
               " thread=" + std::to_string(GetCurrentThreadId()));
    return IDOK;
}

void WINAPI RecordExitProcess(UINT code) {
    // Several threads may fail at once: the first one out keeps the lock, so
    // the report ends with its exit and the others wait until the process is gone.
    EnterCriticalSection(&ReportLock);
    WriteLocked("exit " + std::to_string(code));
    EndProcess(code);
}

bool Install(HMODULE module, const char* dll, const char* function, void* recorder) {
    if (PatchImport(module, dll, function, recorder) != nullptr) {
        return true;
    }
    ReportLine(std::string("unpatched ") + function);
    return false;
}

}  // namespace

bool OpenReport(const char* path) {
    InitializeCriticalSection(&ReportLock);
    ReportFile = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (ReportFile == INVALID_HANDLE_VALUE) {
        return false;
    }
    ReportLine("main-thread " + std::to_string(GetCurrentThreadId()));
    return true;
}

void ReportLine(const std::string& line) {
    EnterCriticalSection(&ReportLock);
    WriteLocked(line);
    LeaveCriticalSection(&ReportLock);
}

void ReportStep(const std::string& step) {
    ReportLine("step " + step);
}

bool InstallFatalRecorders(HMODULE module) {
    const bool box =
        Install(module, "user32.dll", "MessageBoxA", reinterpret_cast<void*>(&RecordMessageBox));
    const bool exit =
        Install(module, "kernel32.dll", "ExitProcess", reinterpret_cast<void*>(&RecordExitProcess));
    return box && exit;
}

void ReportDone(UINT exitCode) {
    ReportLine("no-fatal");
    EndProcess(exitCode);
}

void ReportError(const std::string& why) {
    ReportLine("error " + why);
    EndProcess(ChildErrorExit);
}

}  // namespace standin
