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
#include "standin/frame_cache.h"

namespace standin {

// Where the frames the frame service hands out live.
enum class FrameKeeping {
    // In a model of a host's frame cache (frame_cache.h): the realistic host.
    HostCache,
    // In a ring of FrameSource::RingSize buffers: every call makes the frame
    // afresh in the next buffer, whatever anyone asked of the frame cache.
    Ring,
};

// Per-frame deviations a test can ask for.
struct FrameOverride {
    bool null = false;   // the frame service answers null for this frame
    int32_t width = 0;   // 0: the clip's Width
    int32_t height = 0;  // 0: the clip's Height (may exceed MaxHeight)
};

// What the frame service writes through its width and height pointers for a
// frame it answers null for (one it has no image of).
struct MissingFrameSize {
    enum class Kind {
        AsAnyFrame,  // the size the frame would have: its override's, else the clip's
        Untouched,   // nothing: the pointers keep what the caller left there
        Given,       // width x height: a size that belongs to no image, as a host may
    };
    Kind kind = Kind::AsAnyFrame;
    int32_t width = 0;  // Given only
    int32_t height = 0;
};

class FrameSource {
  public:
    static constexpr int RingSize = 16;

    explicit FrameSource(const ClipFormat& format = ClipFormat{},
                         FrameKeeping keeping = FrameKeeping::HostCache);

    // A change of format, of an override or of the clip drops the frames the
    // host's cache holds (their memory is overwritten), as a host does.
    void SetFormat(const ClipFormat& format);
    ClipFormat Format() const;

    void SetOverride(int32_t frame, const FrameOverride& o);
    void ClearOverrides();

    // What the frame service writes as the size of a frame it cannot give
    // (MissingFrameSize; AsAnyFrame until set).
    void SetMissingFrameSize(const MissingFrameSize& size);

    // Changes every frame's content, as an edit of the clip or a replaced
    // source does, without a word to the filter. Edition 0 is the content
    // before any edit.
    void EditClip();
    uint32_t Edition() const;

    // Switching drops whatever the host's cache holds.
    void SetKeeping(FrameKeeping keeping);
    FrameKeeping Keeping() const;
    // The host accepted a frame-cache request (service 176) for this many
    // frames; only the host's cache takes notice.
    void AcceptCacheRequest(int32_t frames);
    // How many frames the host's cache holds at most, and the frames it
    // holds now, the most recent first.
    int32_t CacheCapacity() const;
    std::vector<int32_t> CachedFrames() const;

    // Size of the frame as the frame service reports it.
    int32_t WidthOf(int32_t frame) const;
    int32_t HeightOf(int32_t frame) const;
    // Null for an overridden null frame and for frames outside 0..FrameCount-1.
    bool Available(int32_t frame) const;

    // The frame service: the frame's image (HeightOf(frame) rows of
    // LineBytes), or null where !Available; writes the size through the
    // pointers that are not null (for a null answer, as MissingFrameSize says). In the host's cache
    // the address holds the frame until the cache drops it; in the ring it holds it for the next
    // RingSize - 1 calls.
    const uint8_t* Fetch(int32_t frame, int32_t* width, int32_t* height);

    // The host's own copy of the frame a processing call is for, into dst
    // (HeightOf(frame) rows of LineBytes); not a service call, so it leaves
    // the cache and the ring as they are. False where !Available.
    bool CopyFrame(int32_t frame, uint8_t* dst) const;

    // The content of edition 0, for tests that predict what a body receives.
    static void GenerateRow(int32_t frame, int32_t row, uint8_t* dst, int32_t bytes);
    static uint8_t SourceByte(int32_t frame, int32_t row, int32_t byteColumn);

  private:
    mutable std::mutex mutex_;
    ClipFormat format_;
    std::map<int32_t, FrameOverride> overrides_;
    MissingFrameSize missingSize_;
    FrameKeeping keeping_;
    FrameCache cache_;
    std::array<std::vector<uint8_t>, RingSize> ring_;
    int next_ = 0;
    uint32_t edition_ = 0;
    mutable std::vector<uint32_t> columns_;  // the column words of a row of LineBytes

    // mutex_ held:
    FrameOverride OverrideOf(int32_t frame) const;
    // The frame's height, or 0 where it has no image.
    int32_t ImageRows(int32_t frame) const;
    void Generate(int32_t frame, int32_t rows, uint8_t* dst) const;
};

}  // namespace standin
