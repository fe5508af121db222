/*
 * Writes a report file that outlives the process, one flushed line per event, with ReportLock
 * keeping lines from different threads apart. OpenReport has to come first, since it sets up both
 * the lock and the handle that the rest use. Once PatchFatalImports has redirected a module's
 * imports, its message boxes and exits become report lines, and an exit still ends the process.
 */
#include "tests/workers/child_report.h"

#include <cstdio>

#include "standin/fatal_run.h"
#include "standin/import_patch.h"
#include "tests/workers/child_protocol.h"

namespace workers_test {
namespace {

HANDLE ReportFile = INVALID_HANDLE_VALUE;
CRITICAL_SECTION ReportLock;

using ExitProcessFn = void(WINAPI*)(UINT);

// Looked up through the export table on each call: a plain ExitProcess call would land back in
// RecordExitProcess if this executable's own import slot is patched.
ExitProcessFn RealExitProcess() {
    return reinterpret_cast<ExitProcessFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "ExitProcess")));
}

void WriteLocked(const std::string& line) {
    const std::string text = line + "\n";
    DWORD written = 0;
    WriteFile(ReportFile, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    FlushFileBuffers(ReportFile);
}

std::string Hex(uint32_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "%08lx", static_cast<unsigned long>(v));
    return b;
}

int WINAPI RecordMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
    Report(std::string(BoxTag) + " " + standin::HexEncode(text != nullptr ? text : "") + " " +
           standin::HexEncode(caption != nullptr ? caption : "") + " " + Hex(style) + " " +
           Hex(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(owner))));
    // No box appears, so the caller goes on as if OK had been pressed and nothing blocks an
    // unattended run.
    return IDOK;
}

void WINAPI RecordExitProcess(UINT code) {
    // Several workers may fail at once: the first one out keeps the lock, so
    // the report ends with its exit and the others wait until the process is gone.
    EnterCriticalSection(&ReportLock);
    WriteLocked(std::string(ExitTag) + " " + std::to_string(code));
    RealExitProcess()(code);
}

}  // namespace

bool OpenReport(const char* path) {
    InitializeCriticalSection(&ReportLock);
    ReportFile = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    return ReportFile != INVALID_HANDLE_VALUE;
}

void Report(const std::string& line) {
    EnterCriticalSection(&ReportLock);
    WriteLocked(line);
    LeaveCriticalSection(&ReportLock);
}

bool PatchFatalImports(HMODULE module) {
    const bool box = standin::PatchImport(module, "user32.dll", "MessageBoxA",
                                          reinterpret_cast<void*>(&RecordMessageBox)) != nullptr;
    // Patched even if the first patch failed, because each result is stored before the two are
    // combined.
    const bool exit = standin::PatchImport(module, "kernel32.dll", "ExitProcess",
                                           reinterpret_cast<void*>(&RecordExitProcess)) != nullptr;
    return box && exit;
}

void EndChild(UINT code) {
    // Blocks for good if another thread has already recorded an exit, so "done" never follows an
    // "exit" line.
    Report(DoneTag);
    RealExitProcess()(code);
    for (;;) {
    }
}

void FailChild(const std::string& why) {
    Report(std::string(ErrorTag) + " " + why);
    RealExitProcess()(ChildFailedExit);
    for (;;) {
    }
}

}  // namespace workers_test
