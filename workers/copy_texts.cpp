/*
 * Checks a loaded table's two texts against the hashes fixed at compile time, name first, so a
 * table with both wrong ends with FatalCopyName.
 */
#include "workers/copy_texts.h"

#include "base/fatal_codes.h"
#include "base/fatal_error.h"

namespace {

bool TextMatches(const char* text, uint32_t expectedHash) {
    return text != nullptr && text[0] != '\0' && HashText(text) == expectedHash;
}

}  // namespace

void RequireCopyTexts(const FilterTable& table) {
    if (!TextMatches(table.NameText, ExpectedNameHash)) {
        FatalError(FatalCopyName, nullptr);
    }
    if (!TextMatches(table.SecondText, ExpectedSecondHash)) {
        FatalError(FatalCopySecond, nullptr);
    }
}
