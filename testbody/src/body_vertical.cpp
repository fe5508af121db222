// The vertical filter: a 1-2-1 blend of each source row with the rows above
// and below it (the edge rows repeated), taken from Image while the output
// goes row by row into WorkImage. Row y + 1 of the source is read after
// output row y was written, so a host (or a worker) that hands the body one
// block as both buffers gets a different picture.
#include <windows.h>

#include <algorithm>

#include "body_internal.h"

namespace tarvex {
namespace {

// Like the body's other working state, one row for the whole module.
uint8_t BlendedRow[MaxProcessedWidth * 4];

}  // namespace

bool VerticalFilterWanted(const FilterTable* table) {
    return ValueAt(table, ValueVerticalFilter) != 0;
}

const uint8_t* BlendedSourceRow(const FrameProcInfo* info, int32_t y, int32_t rowBytes) {
    const size_t line = static_cast<size_t>(info->LineBytes);
    const uint8_t* above = info->Image + static_cast<size_t>(std::max(y - 1, 0)) * line;
    const uint8_t* middle = info->Image + static_cast<size_t>(y) * line;
    const uint8_t* below =
        info->Image + static_cast<size_t>(std::min(y + 1, info->Height - 1)) * line;
    for (int32_t i = 0; i < rowBytes; ++i) {
        BlendedRow[i] = static_cast<uint8_t>((above[i] + 2 * middle[i] + below[i] + 2) >> 2);
    }
    return BlendedRow;
}

}  // namespace tarvex
