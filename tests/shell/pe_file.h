// What a module file on disk says about its exports and imports, read from
// its PE directories without loading it, so that decoration, ordinals and the
// internal name are seen exactly as the host's loader will see them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fixture {

struct PeExport {
    uint32_t ordinal = 0;
    std::string name;  // empty for an export by ordinal only
};

// One DLL the module imports from and what it takes from it, in the file's order:
// names, or "#<ordinal>" for an import by ordinal.
struct PeImport {
    std::string dll;
    std::vector<std::string> functions;
};

struct PeFile {
    bool valid = false;        // a 32-bit PE image whose directories could be read
    size_t fileBytes = 0;      // the size of the file
    std::string problem;       // why not, when !valid
    std::string internalName;  // the export directory's module name
    std::vector<PeExport> exports;
    std::vector<PeImport> imports;           // ordinary and delay-loaded
    bool hasSymbolTable = false;             // COFF symbols, which a strip removes
    std::vector<std::string> debugSections;  // sections a strip removes (.debug_*)
};

PeFile ReadPeFile(const std::string& path);

}  // namespace fixture
