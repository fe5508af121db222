/*
 * Redirects one imported function of a loaded 32-bit module by replacing the address in its import
 * table. PatchImport walks from the headers to the descriptor of the named DLL, then along its
 * names to the matching slot. It returns the old address, with which a caller can forward calls or
 * restore the slot, or null if nothing was replaced. Calls that do not go through this module's
 * table are unaffected.
 */
#include "standin/import_patch.h"

#include <cstdint>
#include <cstring>

namespace standin {

void* PatchImport(HMODULE module, const char* dll, const char* function, void* replacement) {
    if (module == nullptr) {
        return nullptr;
    }
    auto* base = reinterpret_cast<uint8_t*>(module);
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE) {
        return nullptr;
    }
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (dir.VirtualAddress == 0) {
        return nullptr;
    }
    for (auto* d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress);
         d->Name != 0; ++d) {
        // DLL names are compared without regard to case, while function names below must match
        // exactly.
        if (_stricmp(reinterpret_cast<const char*>(base + d->Name), dll) != 0) {
            continue;
        }
        // The name list; a module bound without one keeps the names in the slots.
        DWORD names = d->OriginalFirstThunk != 0 ? d->OriginalFirstThunk : d->FirstThunk;
        auto* name = reinterpret_cast<IMAGE_THUNK_DATA32*>(base + names);
        // The two arrays run in parallel: the loader has put addresses in the slots, so entry 3 of
        // the name list tells what slot 3 imports.
        auto* slot = reinterpret_cast<IMAGE_THUNK_DATA32*>(base + d->FirstThunk);
        for (; name->u1.AddressOfData != 0; ++name, ++slot) {
            // An import by ordinal has no name to compare, so it is passed over.
            if (IMAGE_SNAP_BY_ORDINAL32(name->u1.Ordinal)) {
                continue;
            }
            auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + name->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) != 0) {
                continue;
            }
            DWORD old = 0;
            // The import table may lie on read-only pages, so the slot is opened for writing and
            // its old protection put back afterwards.
            if (!VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, PAGE_READWRITE,
                                &old)) {
                return nullptr;
            }
            void* previous = reinterpret_cast<void*>(slot->u1.Function);
            slot->u1.Function = static_cast<DWORD>(reinterpret_cast<uintptr_t>(replacement));
            VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, old, &old);
            FlushInstructionCache(GetCurrentProcess(), nullptr, 0);
            return previous;
        }
    }
    return nullptr;
}

}  // namespace standin
