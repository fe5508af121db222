// The deliverable files as the host's loader reads them: one undecorated
// export at ordinal 1, the internal name the host knows the plug-in by, only
// the pinned imports from DLLs that every Windows has, and no symbols.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "standin/paths.h"
#include "tests/fixture/worker_counts.h"
#include "tests/shell/pe_file.h"

namespace {

// Every function a deliverable imports, DLL by DLL: a new import is a decision
// made here, not an accident of the run time (the pthread emulation of the C++
// run time, for one, brought SuspendThread, GetThreadContext, OpenProcess and
// the like, which a virus scanner holds against a plug-in). Brennik's own code
// calls the first group of each DLL; the C run time's start-up, its
// thread-local storage support, its pseudo-relocations and its snprintf call
// the second. Names are sorted; DLL names are compared in lower case.
struct PinnedDll {
    const char* dll;
    std::vector<std::string> functions;
};

std::vector<PinnedDll> PinnedImports() {
    return {
        {"kernel32.dll",
         {// Brennik
          "CloseHandle", "CreateEventA", "CreateFileA", "CreateThread", "ExitProcess", "ExitThread",
          "FormatMessageA", "FreeLibrary", "GetCurrentThread", "GetCurrentThreadId",
          "GetFileSizeEx", "GetLastError", "GetModuleFileNameA", "GetProcAddress",
          "GetThreadPriority", "LoadLibraryA", "QueueUserAPC", "ReadFile", "SetEvent",
          "SetThreadPriority", "SignalObjectAndWait", "VirtualAlloc", "VirtualFree",
          "WaitForMultipleObjects", "WaitForSingleObject", "WaitForSingleObjectEx",
          // the C run time
          "DeleteCriticalSection", "EnterCriticalSection", "GetModuleHandleA", "GetModuleHandleW",
          "InitializeCriticalSection", "IsDBCSLeadByteEx", "LeaveCriticalSection",
          "MultiByteToWideChar", "Sleep", "TlsGetValue", "VirtualProtect", "VirtualQuery",
          "WideCharToMultiByte"}},
        {"msvcrt.dll",
         {// Brennik
          "_beginthreadex", "memcmp", "memcpy", "memmove", "memset", "strlen",
          // the C run time
          "__mb_cur_max", "_amsg_exit", "_errno", "_initterm", "_iob", "_lock", "_unlock", "abort",
          "atoi", "calloc", "fputc", "free", "fwrite", "localeconv", "malloc", "realloc",
          "setlocale", "strchr", "strerror", "strncmp", "vfprintf", "wcslen"}},
        {"shlwapi.dll", {"PathFindFileNameA"}},
        {"user32.dll", {"MessageBoxA"}},
    };
}

std::string Lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

class DeliverableFile : public testing::TestWithParam<int> {};

TEST_P(DeliverableFile, ExportsOnlyGetFilterTableAtOrdinalOne) {
    const fixture::PeFile pe = fixture::ReadPeFile(standin::DeliverablePath(GetParam()));
    ASSERT_TRUE(pe.valid) << pe.problem;
    EXPECT_EQ(pe.internalName, "Brennik.auf");
    ASSERT_EQ(pe.exports.size(), 1u);
    EXPECT_EQ(pe.exports[0].name, "GetFilterTable");
    EXPECT_EQ(pe.exports[0].ordinal, 1u);
}

TEST_P(DeliverableFile, ImportsExactlyThePinnedFunctions) {
    const fixture::PeFile pe = fixture::ReadPeFile(standin::DeliverablePath(GetParam()));
    ASSERT_TRUE(pe.valid) << pe.problem;
    std::map<std::string, std::vector<std::string>> actual;
    for (const fixture::PeImport& import : pe.imports) {
        EXPECT_EQ(actual.count(Lower(import.dll)), 0u) << import.dll << " imported twice";
        actual[Lower(import.dll)] = Sorted(import.functions);
    }
    std::map<std::string, std::vector<std::string>> pinned;
    for (const PinnedDll& dll : PinnedImports()) {
        pinned[dll.dll] = Sorted(dll.functions);
    }
    for (const auto& [dll, functions] : pinned) {
        const auto found = actual.find(dll);
        ASSERT_NE(found, actual.end()) << dll << " is not imported";
        EXPECT_EQ(found->second, functions) << dll;
    }
    for (const auto& [dll, functions] : actual) {
        EXPECT_EQ(pinned.count(dll), 1u) << dll << " is imported, but not pinned";
    }
}

// What ships is stripped: the symbols and debug sections of the static run
// times were most of the file and none of its function.
TEST_P(DeliverableFile, IsStripped) {
    const fixture::PeFile pe = fixture::ReadPeFile(standin::DeliverablePath(GetParam()));
    ASSERT_TRUE(pe.valid) << pe.problem;
    EXPECT_FALSE(pe.hasSymbolTable);
    EXPECT_TRUE(pe.debugSections.empty()) << pe.debugSections.size() << " debug sections";
}

// Each deliverable is about 100 KB (the README's table of sizes); this leaves
// room for Brennik's own code to grow. A file beyond it has taken in code
// Brennik does not call: the C++ run time's exception support with its pthread
// emulation alone was some 120 KB of the stripped file.
constexpr size_t DeliverableBytesAtMost = 128 * 1024;

TEST_P(DeliverableFile, StaysSmall) {
    const fixture::PeFile pe = fixture::ReadPeFile(standin::DeliverablePath(GetParam()));
    ASSERT_TRUE(pe.valid) << pe.problem;
    EXPECT_LE(pe.fileBytes, DeliverableBytesAtMost);
}

INSTANTIATE_TEST_SUITE_P(Workers, DeliverableFile, fixture::AllWorkerCounts(),
                         fixture::WorkersName);

}  // namespace
