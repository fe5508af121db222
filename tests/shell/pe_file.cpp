/*
 * Reads a module file into memory and picks its exports, imports and section names out of the raw
 * bytes as a 32-bit PE image. The headers are checked first, because the later steps use the NT
 * headers and the section table gathered there. The directories hold relative virtual addresses,
 * which are turned into file offsets through that table. A failure is told in the result's problem
 * text, and the file counts as valid only if that text stays empty.
 */
#include "tests/shell/pe_file.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>

namespace fixture {
namespace {

// Owns the file's bytes and gives typed views into them. Headers() must have returned true before
// the other public methods are used, since they read nt_ unchecked or search sections_. nt_ and
// the pointers handed out point into bytes_, so they last only as long as that buffer stays
// unchanged.
class Image {
  public:
    explicit Image(std::vector<char> bytes) : bytes_(std::move(bytes)) {}

    bool Headers(std::string& problem) {
        const auto* dos = At<IMAGE_DOS_HEADER>(0);
        if (dos == nullptr || dos->e_magic != IMAGE_DOS_SIGNATURE) {
            problem = "no DOS header";
            return false;
        }
        nt_ = At<IMAGE_NT_HEADERS32>(static_cast<size_t>(dos->e_lfanew));
        if (nt_ == nullptr || nt_->Signature != IMAGE_NT_SIGNATURE ||
            nt_->OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR32_MAGIC) {
            problem = "no 32-bit NT headers";
            return false;
        }
        // The section table follows the optional header, whose size the file itself states. With
        // e_lfanew 0x80 and an optional header of 0xE0 bytes, it starts at 0x80 + 0x18 + 0xE0 =
        // 0x178.
        const size_t sections = static_cast<size_t>(dos->e_lfanew) +
                                offsetof(IMAGE_NT_HEADERS32, OptionalHeader) +
                                nt_->FileHeader.SizeOfOptionalHeader;
        for (unsigned i = 0; i < nt_->FileHeader.NumberOfSections; ++i) {
            const auto* s = At<IMAGE_SECTION_HEADER>(sections + i * sizeof(IMAGE_SECTION_HEADER));
            if (s == nullptr) {
                problem = "section table cut";
                return false;
            }
            sections_.push_back(*s);
        }
        return true;
    }

    // A stripped file may still point at an empty string table: what counts is
    // whether any symbol is left.
    bool HasSymbolTable() const { return nt_->FileHeader.NumberOfSymbols != 0; }

    // Section names; a name longer than eight characters stands in the COFF
    // string table, after the symbols, and the header holds "/<offset>".
    std::vector<std::string> SectionNames() const {
        std::vector<std::string> names;
        // The string table directly follows the symbol records of 18 bytes each. Its first four
        // bytes hold its own size, and offsets count from there, so the first text is "/4".
        const size_t strings =
            nt_->FileHeader.PointerToSymbolTable + size_t{18} * nt_->FileHeader.NumberOfSymbols;
        for (const IMAGE_SECTION_HEADER& s : sections_) {
            const char* raw = reinterpret_cast<const char*>(s.Name);
            // A name of exactly eight characters has no terminating zero, hence the bounded
            // length.
            std::string name(raw, strnlen(raw, IMAGE_SIZEOF_SHORT_NAME));
            if (name.size() > 1 && name[0] == '/' && nt_->FileHeader.PointerToSymbolTable != 0) {
                const size_t at = strings + std::strtoul(name.c_str() + 1, nullptr, 10);
                const char* text = At<char>(at);
                if (text != nullptr) {
                    name.assign(text, strnlen(text, bytes_.size() - at));
                }
            }
            names.push_back(name);
        }
        return names;
    }

    const IMAGE_DATA_DIRECTORY& Directory(int index) const {
        return nt_->OptionalHeader.DataDirectory[index];
    }

    // The structure at a relative virtual address, null when the file does not hold it.
    template <typename T>
    const T* AtRva(uint32_t rva) const {
        // A section at address 0x1000 with raw data at 0x400 maps RVA 0x1010 to file offset 0x410.
        // The range is measured by SizeOfRawData, not by the size in memory, so an address in the
        // part the loader would fill with zeros gives null.
        for (const IMAGE_SECTION_HEADER& s : sections_) {
            if (rva >= s.VirtualAddress && rva < s.VirtualAddress + s.SizeOfRawData) {
                return At<T>(s.PointerToRawData + (rva - s.VirtualAddress));
            }
        }
        return nullptr;
    }

    // A zero-terminated text at an RVA; empty if it runs off the file.
    std::string TextAt(uint32_t rva) const {
        const char* p = AtRva<char>(rva);
        if (p == nullptr) {
            return std::string();
        }
        const char* end = bytes_.data() + bytes_.size();
        // The search stops at the end of the file, so a text without a terminator is not read past
        // the buffer.
        const char* zero = static_cast<const char*>(std::memchr(p, 0, end - p));
        return zero == nullptr ? std::string() : std::string(p, zero);
    }

  private:
    std::vector<char> bytes_;
    const IMAGE_NT_HEADERS32* nt_ = nullptr;
    std::vector<IMAGE_SECTION_HEADER> sections_;

    template <typename T>
    const T* At(size_t offset) const {
        return offset + sizeof(T) <= bytes_.size()
                   ? reinterpret_cast<const T*>(bytes_.data() + offset)
                   : nullptr;
    }
};

// Walks the function table and, for each used slot, searches the two parallel name arrays for an
// entry that refers to it. A module without an export directory is no problem and just has no
// exports.
void ReadExports(const Image& image, PeFile& out) {
    const IMAGE_DATA_DIRECTORY& dir = image.Directory(IMAGE_DIRECTORY_ENTRY_EXPORT);
    if (dir.VirtualAddress == 0) {
        return;
    }
    const auto* exp = image.AtRva<IMAGE_EXPORT_DIRECTORY>(dir.VirtualAddress);
    if (exp == nullptr) {
        out.problem = "export directory outside the file";
        return;
    }
    out.internalName = image.TextAt(exp->Name);
    for (uint32_t i = 0; i < exp->NumberOfFunctions; ++i) {
        const auto* function = image.AtRva<uint32_t>(exp->AddressOfFunctions + 4 * i);
        if (function == nullptr || *function == 0) {
            continue;  // a gap in the ordinal range exports nothing
        }
        PeExport e;
        e.ordinal = exp->Base + i;
        for (uint32_t n = 0; n < exp->NumberOfNames; ++n) {
            const auto* index = image.AtRva<uint16_t>(exp->AddressOfNameOrdinals + 2 * n);
            const auto* name = image.AtRva<uint32_t>(exp->AddressOfNames + 4 * n);
            // The name ordinals are indexes into the function table, not yet raised by Base, so
            // they are compared with i. With Base 1, slot 2 has ordinal 3 and takes the name whose
            // entry holds 2. If several names share a slot, the last one stays; if none does, the
            // name remains empty.
            if (index != nullptr && name != nullptr && *index == i) {
                e.name = image.TextAt(*name);
            }
        }
        out.exports.push_back(e);
    }
}

// The functions named by a zero-terminated array of 32-bit thunks.
std::vector<std::string> ThunkNames(const Image& image, uint32_t thunks) {
    std::vector<std::string> names;
    for (uint32_t at = thunks;; at += sizeof(uint32_t)) {
        const auto* thunk = image.AtRva<uint32_t>(at);
        if (thunk == nullptr || *thunk == 0) {
            break;
        }
        // The top bit marks an import by ordinal, with the number in the low 16 bits: 0x80000005
        // becomes "#5".
        if ((*thunk & IMAGE_ORDINAL_FLAG32) != 0) {
            names.push_back("#" + std::to_string(IMAGE_ORDINAL32(*thunk)));
        } else {
            // IMAGE_IMPORT_BY_NAME: a 16-bit hint, then the name.
            names.push_back(image.TextAt(*thunk + sizeof(uint16_t)));
        }
    }
    return names;
}

// Appends ordinary imports first and delay-loaded ones after them, in one list. Both descriptor
// arrays end at an entry without a DLL name; an address the file does not hold ends the walk too.
void ReadImports(const Image& image, PeFile& out) {
    const IMAGE_DATA_DIRECTORY& dir = image.Directory(IMAGE_DIRECTORY_ENTRY_IMPORT);
    if (dir.VirtualAddress != 0) {
        for (uint32_t at = dir.VirtualAddress;; at += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
            const auto* d = image.AtRva<IMAGE_IMPORT_DESCRIPTOR>(at);
            if (d == nullptr || d->Name == 0) {
                break;
            }
            // The lookup table keeps the names after binding; a linker may
            // leave it out, and then the address table still holds them.
            const uint32_t thunks =
                d->OriginalFirstThunk != 0 ? d->OriginalFirstThunk : d->FirstThunk;
            out.imports.push_back({image.TextAt(d->Name), ThunkNames(image, thunks)});
        }
    }
    const IMAGE_DATA_DIRECTORY& delay = image.Directory(IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT);
    if (delay.VirtualAddress != 0) {
        for (uint32_t at = delay.VirtualAddress;; at += sizeof(IMAGE_DELAYLOAD_DESCRIPTOR)) {
            const auto* d = image.AtRva<IMAGE_DELAYLOAD_DESCRIPTOR>(at);
            if (d == nullptr || d->DllNameRVA == 0) {
                break;
            }
            out.imports.push_back(
                {image.TextAt(d->DllNameRVA), ThunkNames(image, d->ImportNameTableRVA)});
        }
    }
}

}  // namespace

PeFile ReadPeFile(const std::string& path) {
    PeFile out;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        out.problem = "cannot open " + path;
        return out;
    }
    std::vector<char> bytes(std::istreambuf_iterator<char>(in), {});
    // The size must be taken before the bytes are moved into the image.
    out.fileBytes = bytes.size();
    Image image(std::move(bytes));
    if (!image.Headers(out.problem)) {
        return out;
    }
    // A problem found in the exports does not stop the steps below: the rest is still gathered,
    // and valid stays false at the end.
    ReadExports(image, out);
    ReadImports(image, out);
    out.hasSymbolTable = image.HasSymbolTable();
    for (const std::string& name : image.SectionNames()) {
        // Both tests ask whether the name begins with the text. A name still in its "/<offset>"
        // form could not be looked up in the string table and is listed along with the debug
        // sections.
        if (name.rfind(".debug", 0) == 0 || name.rfind("/", 0) == 0) {
            out.debugSections.push_back(name);
        }
    }
    out.valid = out.problem.empty();
    return out;
}

}  // namespace fixture
