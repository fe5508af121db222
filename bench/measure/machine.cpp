/*
 * Asks the system for processor count, peak memory and Wine version.
 */
#include "bench/measure/machine.h"

#include <windows.h>
// windows.h first: psapi builds on its types.
#include <psapi.h>

namespace measure {

// GetSystemInfo counts only the processors of the current processor group.
int CoreCount() {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return static_cast<int>(info.dwNumberOfProcessors);
}

size_t PeakWorkingSetBytes() {
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) {
        return 0;
    }
    return counters.PeakWorkingSetSize;
}

std::string WineVersion() {
    // Wine's ntdll exports its version; Windows' does not.
    using VersionFn = const char*(__cdecl*)();
    // ntdll is loaded in every Windows process, and this call takes no reference, so there is
    // nothing to free.
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    auto get = ntdll != nullptr ? reinterpret_cast<VersionFn>(reinterpret_cast<void*>(
                                      GetProcAddress(ntdll, "wine_get_version")))
                                : nullptr;
    return get != nullptr ? get() : "";
}

}  // namespace measure
