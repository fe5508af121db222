#include "demo/machine_lines.h"

#include <windows.h>

#include <cstdio>

namespace demo {
namespace {

// An open registry key, closed with its owner.
class RegistryKey {
  public:
    // A key that cannot be opened leaves key_ null, which Text answers with "" and the destructor
    // skips.
    RegistryKey(HKEY parent, const char* path) {
        if (RegOpenKeyExA(parent, path, 0, KEY_READ, &key_) != ERROR_SUCCESS) {
            key_ = nullptr;
        }
    }
    ~RegistryKey() {
        if (key_ != nullptr) {
            RegCloseKey(key_);
        }
    }
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    // A string value, or "" when there is none.
    std::string Text(const char* name) const {
        char value[256] = {};
        DWORD type = 0;
        // One byte is held back so that the zeroed last byte ends the text even when the stored
        // value has no terminator; a value of more than 255 bytes fails and gives "".
        DWORD bytes = sizeof value - 1;
        if (key_ == nullptr ||
            RegQueryValueExA(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &bytes) !=
                ERROR_SUCCESS ||
            type != REG_SZ) {
            return "";
        }
        return value;
    }

  private:
    HKEY key_ = nullptr;
};

std::string Trimmed(const std::string& s) {
    const size_t first = s.find_first_not_of(' ');
    // For "  A B " first is 2 and the last non-blank is 4, so 4 - 2 + 1 = 3 characters are kept.
    return first == std::string::npos ? "" : s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::string ProcessorName() {
    const std::string name = Trimmed(
        RegistryKey(HKEY_LOCAL_MACHINE, "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0")
            .Text("ProcessorNameString"));
    return name.empty() ? "processor name unknown" : name;
}

// As `wine --version` says it; Windows' ntdll exports neither function.
std::string WineBuild() {
    using TextFn = const char*(__cdecl*)();
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    if (ntdll == nullptr) {
        return "";
    }
    for (const char* name : {"wine_get_build_id", "wine_get_version"}) {
        const auto get =
            reinterpret_cast<TextFn>(reinterpret_cast<void*>(GetProcAddress(ntdll, name)));
        if (get != nullptr) {
            const std::string text = get();
            // A bare "9.0" becomes "wine-9.0"; text that already starts with "wine-" stays as it
            // is.
            return text.rfind("wine-", 0) == 0 ? text : "wine-" + text;
        }
    }
    return "";
}

std::string UtcDate() {
    SYSTEMTIME t;
    GetSystemTime(&t);
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u UTC", t.wYear, t.wMonth, t.wDay,
                  t.wHour, t.wMinute);
    return text;
}

}  // namespace

Processors ProcessorsOfThisProcess() {
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    const int machine = static_cast<int>(system.dwNumberOfProcessors);
    // The machine's count says nothing of a process held to some of them
    // (taskset, a job's affinity): its own mask does.
    DWORD_PTR own = 0;
    DWORD_PTR all = 0;
    int usable = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &own, &all)) {
        for (; own != 0; own &= own - 1) {
            ++usable;
        }
    }
    return {usable > 0 ? usable : machine, machine};
}

std::vector<std::string> MachineLines(const Processors& processors) {
    const std::string wine = WineBuild();
    const std::string usable = std::to_string(processors.usable) + " logical processor" +
                               (processors.usable == 1 ? "" : "s");
    return {
        "machine: " + usable +
            (processors.usable == processors.machine
                 ? ""
                 : " for this process (the machine has " + std::to_string(processors.machine) +
                       ")") +
            ", " + ProcessorName(),
        "wine:    " + (wine.empty() ? std::string("none (not running under Wine)") : wine),
        "date:    " + UtcDate(),
    };
}

}  // namespace demo
