// The source images behind the host's frame service (offset 200). Every byte
// is a function of (frame, row, byte column), padding included, so a wrong
// frame, a wrong row or a stale buffer shows in the output. The content does
// not depend on the clip format, so two hosts playing the same frames hand out
// the same bytes.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "standin/clip_format.h"

namespace standin {

// Per-frame deviations a test can ask for.
struct FrameOverride {
    bool null = false;   // the frame service answers null for this frame
    int32_t width = 0;   // 0: the clip's Width
    int32_t height = 0;  // 0: the clip's Height (may exceed MaxHeight)
};

class FrameSource {
  public:
    static constexpr int RingSize = 16;

    explicit FrameSource(const ClipFormat& format = ClipFormat{});

    void SetFormat(const ClipFormat& format);
    ClipFormat Format() const;

    void SetOverride(int32_t frame, const FrameOverride& o);
    void ClearOverrides();

    // Changes every frame's content, as an edit of the clip or a replaced
    // source does, without a word to the filter. Edition 0 is the content
    // before any edit.
    void EditClip();
    uint32_t Edition() const;

    // Size of the frame as the frame service reports it.
    int32_t WidthOf(int32_t frame) const;
    int32_t HeightOf(int32_t frame) const;
    // Null for an overridden null frame and for frames outside 0..FrameCount-1.
    bool Available(int32_t frame) const;

    // Generates the frame into the next ring buffer and returns it
    // (HeightOf(frame) rows of LineBytes bytes), or null where !Available.
    // The address stays valid for the next RingSize - 1 calls.
    const uint8_t* Fetch(int32_t frame, int32_t* width, int32_t* height);

    // The content of edition 0, for tests that predict what a body receives.
    static void GenerateRow(int32_t frame, int32_t row, uint8_t* dst, int32_t bytes);
    static uint8_t SourceByte(int32_t frame, int32_t row, int32_t byteColumn);

  private:
    mutable std::mutex mutex_;
    ClipFormat format_;
    std::map<int32_t, FrameOverride> overrides_;
    std::array<std::vector<uint8_t>, RingSize> ring_;
    int next_ = 0;
    uint32_t edition_ = 0;
    std::vector<uint32_t> columns_;  // the column words of a row of LineBytes

    FrameOverride OverrideOf(int32_t frame) const;  // mutex_ held
};

}  // namespace standin
