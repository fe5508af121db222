/*
 * Builds the plain data that tests of the parallel step start from.
 */
#include "tests/parallel/case_catalog.h"

#include "testbody/tarvex_controls.h"

namespace fixture {

std::vector<std::pair<int, int32_t>> BaseValues() {
    return {{tarvex::ValueResultMode, tarvex::ResultFramePlus},
            {tarvex::ValueResult, 1000},
            {tarvex::ValueTint, 7}};
}

Case SmallCase(const char* name, int32_t frameCount) {
    Case c;
    c.name = name;
    c.format = CaseClip(frameCount);
    c.valuesA = BaseValues();
    return c;
}

int32_t ClipFor(int workers) {
    return 3 * workers + 2;
}

std::vector<int32_t> Frames(int32_t from, int32_t to) {
    std::vector<int32_t> frames;
    const int32_t step = from <= to ? 1 : -1;
    // The loop has no condition because `to` itself is pushed before the exit: Frames(3, 1) gives
    // 3, 2, 1, and Frames(4, 4) gives just 4.
    for (int32_t f = from;; f += step) {
        frames.push_back(f);
        if (f == to) {
            break;
        }
    }
    return frames;
}

}  // namespace fixture
