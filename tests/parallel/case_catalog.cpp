#include "tests/parallel/case_catalog.h"

#include "testbody/tarvex_controls.h"

namespace parallel_test {

standin::ClipFormat SmallClip(int32_t frameCount) {
    standin::ClipFormat f;
    f.Width = f.MaxWidth = 24;
    f.Height = f.MaxHeight = 8;
    f.LineBytes = 24 * 4 + 8;
    f.FrameCount = frameCount;
    return f;
}

std::vector<std::pair<int, int32_t>> BaseValues() {
    return {{tarvex::ValueResultMode, tarvex::ResultFramePlus},
            {tarvex::ValueResult, 1000},
            {tarvex::ValueTint, 7}};
}

Case SmallCase(const char* name, int32_t frameCount) {
    Case c;
    c.name = name;
    c.format = SmallClip(frameCount);
    c.valuesA = BaseValues();
    return c;
}

std::vector<int32_t> Frames(int32_t from, int32_t to) {
    std::vector<int32_t> frames;
    const int32_t step = from <= to ? 1 : -1;
    for (int32_t f = from;; f += step) {
        frames.push_back(f);
        if (f == to) {
            break;
        }
    }
    return frames;
}

}  // namespace parallel_test
