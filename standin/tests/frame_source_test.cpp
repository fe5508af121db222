// The source frames must make a wrong frame, row or column visible, padding
// included; other tests rely on that to catch stale or misplaced copies.
#include "standin/frame_source.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

namespace {

std::vector<uint8_t> Row(int32_t frame, int32_t row, int32_t bytes) {
    std::vector<uint8_t> r(bytes);
    standin::FrameSource::GenerateRow(frame, row, r.data(), bytes);
    return r;
}

TEST(FrameSource, RowsDifferPerFrameRowAndColumn) {
    constexpr int32_t bytes = 1920 * 4 + 64;
    std::set<std::vector<uint8_t>> rows;
    for (int32_t frame = 0; frame < 6; ++frame) {
        for (int32_t row = 0; row < 6; ++row) {
            std::vector<uint8_t> r = Row(frame, row, bytes);
            // No two neighbouring pixels alike, padding included.
            for (int32_t b = 4; b < bytes; b += 4) {
                ASSERT_NE(std::memcmp(&r[b - 4], &r[b], 4), 0) << frame << "," << row << "," << b;
            }
            EXPECT_EQ(r[bytes - 1], standin::FrameSource::SourceByte(frame, row, bytes - 1));
            rows.insert(r);
        }
    }
    EXPECT_EQ(rows.size(), 36u);
}

TEST(FrameSource, FetchIsDeterministicAndFreshEachCall) {
    standin::ClipFormat clip;
    clip.LineBytes = 4 * clip.Width + 12;
    standin::FrameSource a(clip), b(clip);
    const size_t bytes = static_cast<size_t>(clip.Height) * clip.LineBytes;
    const uint8_t* first = a.Fetch(3, nullptr, nullptr);
    std::vector<uint8_t> copy(first, first + bytes);
    const uint8_t* again = a.Fetch(3, nullptr, nullptr);
    EXPECT_NE(first, again);
    EXPECT_EQ(std::memcmp(again, copy.data(), bytes), 0);
    EXPECT_EQ(std::memcmp(b.Fetch(3, nullptr, nullptr), copy.data(), bytes), 0);
    EXPECT_NE(std::memcmp(b.Fetch(4, nullptr, nullptr), copy.data(), bytes), 0);
}

}  // namespace
