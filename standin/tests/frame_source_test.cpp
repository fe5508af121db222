// The source frames must make a wrong frame, row or column visible, padding
// included; other tests rely on that to catch stale or misplaced copies.
#include "standin/frame_source.h"

#include <gtest/gtest.h>

#include <algorithm>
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

TEST(FrameSource, FetchIsDeterministicAndFreshEachCallInTheRing) {
    standin::ClipFormat clip;
    clip.LineBytes = 4 * clip.Width + 12;
    standin::FrameSource a(clip, standin::FrameKeeping::Ring), b(clip);
    const size_t bytes = static_cast<size_t>(clip.Height) * clip.LineBytes;
    const uint8_t* first = a.Fetch(3, nullptr, nullptr);
    std::vector<uint8_t> copy(first, first + bytes);
    const uint8_t* again = a.Fetch(3, nullptr, nullptr);
    EXPECT_NE(first, again);
    EXPECT_EQ(std::memcmp(again, copy.data(), bytes), 0);
    EXPECT_EQ(std::memcmp(b.Fetch(3, nullptr, nullptr), copy.data(), bytes), 0);
    EXPECT_NE(std::memcmp(b.Fetch(4, nullptr, nullptr), copy.data(), bytes), 0);
}

// What a clip edit does to the host's frames: every frame gets new content,
// each edit again, and a source never edited keeps the content of edition 0.
TEST(FrameSource, EditClipChangesEveryFrame) {
    standin::ClipFormat clip;
    standin::FrameSource source(clip);
    const size_t bytes = static_cast<size_t>(clip.Height) * clip.LineBytes;
    const auto contents = [&](int32_t frame) {
        const uint8_t* p = source.Fetch(frame, nullptr, nullptr);
        return std::vector<uint8_t>(p, p + bytes);
    };
    std::vector<uint8_t> firstRow(clip.LineBytes);
    standin::FrameSource::GenerateRow(2, 0, firstRow.data(), clip.LineBytes);
    const std::vector<uint8_t> original = contents(2);
    EXPECT_TRUE(std::equal(firstRow.begin(), firstRow.end(), original.begin()));
    EXPECT_EQ(source.Edition(), 0u);

    std::set<std::vector<uint8_t>> editions = {original, contents(5)};
    for (uint32_t edit = 1; edit <= 3; ++edit) {
        source.EditClip();
        EXPECT_EQ(source.Edition(), edit);
        editions.insert(contents(2));
        editions.insert(contents(5));
    }
    EXPECT_EQ(editions.size(), 8u);
}

}  // namespace
