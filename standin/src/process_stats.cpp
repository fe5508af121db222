#include "standin/process_stats.h"

#include <windows.h>
// windows.h first: Toolhelp builds on its types.
#include <tlhelp32.h>

namespace standin {

size_t CommittedPrivateBytes() {
    size_t total = 0;
    const uint8_t* p = nullptr;
    MEMORY_BASIC_INFORMATION mbi;
    while (VirtualQuery(p, &mbi, sizeof mbi) == sizeof mbi) {
        if (mbi.State == MEM_COMMIT && mbi.Type == MEM_PRIVATE) {
            total += mbi.RegionSize;
        }
        const uint8_t* next = static_cast<const uint8_t*>(mbi.BaseAddress) + mbi.RegionSize;
        if (next <= p) {
            break;  // wrapped around the top of the address space
        }
        p = next;
    }
    return total;
}

uint32_t OpenHandleCount() {
    DWORD count = 0;
    if (GetProcessHandleCount(GetCurrentProcess(), &count) && count != 0) {
        return count;
    }
    // Wine answers 0 here. Handle values are multiples of 4 handed out from the
    // bottom, so probe them block by block until a whole block is unused.
    constexpr uintptr_t Block = 1024 * 4;
    uint32_t found = 0;
    for (uintptr_t start = 4;; start += Block) {
        uint32_t inBlock = 0;
        for (uintptr_t h = start; h < start + Block; h += 4) {
            DWORD flags;
            inBlock += GetHandleInformation(reinterpret_cast<HANDLE>(h), &flags) ? 1 : 0;
        }
        found += inBlock;
        if (inBlock == 0) {
            return found;
        }
    }
}

uint32_t ThreadCount() {
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snap == INVALID_HANDLE_VALUE) {
        return 0;
    }
    const DWORD self = GetCurrentProcessId();
    uint32_t n = 0;
    THREADENTRY32 entry;
    entry.dwSize = sizeof entry;
    for (BOOL ok = Thread32First(snap, &entry); ok; ok = Thread32Next(snap, &entry)) {
        n += entry.th32OwnerProcessID == self ? 1 : 0;
    }
    CloseHandle(snap);
    return n;
}

}  // namespace standin
