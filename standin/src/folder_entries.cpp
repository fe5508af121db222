/*
 * Lists what a folder directly holds, without descending into subfolders. FolderEntries opens a
 * FolderSearch, whose constructor already fetches the first record, then turns records into
 * FolderEntry values while Next overwrites the same record. A search that cannot start gives an
 * empty list, so a missing folder looks like one with nothing in it.
 */
#include "standin/folder_entries.h"

#include <windows.h>

#include "standin/ansi_path.h"

namespace standin {
namespace {

// A directory search: empty is INVALID_HANDLE_VALUE, what FindFirstFile gives
// on failure (a search handle is no kernel handle and is closed by FindClose).
class FolderSearch {
  public:
    FolderSearch(const std::string& folder, WIN32_FIND_DATAW& first)
        : search_(FindFirstFileW(WideFromAnsi(folder + "\\*").c_str(), &first)) {}
    ~FolderSearch() {
        if (valid()) {
            FindClose(search_);
        }
    }
    FolderSearch(const FolderSearch&) = delete;
    FolderSearch& operator=(const FolderSearch&) = delete;

    bool valid() const { return search_ != INVALID_HANDLE_VALUE; }
    bool Next(WIN32_FIND_DATAW& found) const { return FindNextFileW(search_, &found) != 0; }

  private:
    HANDLE search_;
};

}  // namespace

std::vector<FolderEntry> FolderEntries(const std::string& folder) {
    std::vector<FolderEntry> entries;
    WIN32_FIND_DATAW found;
    const FolderSearch search(folder, found);
    if (!search.valid()) {
        return entries;
    }
    // The constructor has already filled found, so the body runs before the first Next. A continue
    // here still evaluates the loop condition, so a skipped name moves on to the next record.
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") {
            continue;
        }
        FolderEntry entry;
        entry.name = AnsiFromWide(name);
        entry.isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        // The high half is widened before the shift, since shifting a 32-bit value by 32 is
        // undefined. High 1 and low 5 give 4294967301.
        entry.lastWrite = (static_cast<uint64_t>(found.ftLastWriteTime.dwHighDateTime) << 32) |
                          found.ftLastWriteTime.dwLowDateTime;
        entries.push_back(entry);
    } while (search.Next(found));
    return entries;
}

}  // namespace standin
