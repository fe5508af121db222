// The frames of the demo and the benchmark: a test card that scrolls a few
// rows per frame, so every frame differs and a person can tell what the body
// did to it. All frames are views into one rendered picture of twice the
// clip's height, so serving a frame costs nothing: the time measured is the
// body's and Brennik's, not the frame generator's.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "standin/clip_format.h"
#include "standin/service_table.h"

namespace measure {

class PictureSource {
  public:
    explicit PictureSource(const standin::ClipFormat& format);
    PictureSource(const PictureSource&) = delete;
    PictureSource& operator=(const PictureSource&) = delete;

    const standin::ClipFormat& Format() const { return format_; }
    // Height rows of LineBytes bytes (pixels B, G, R, X), or null for a frame
    // outside the clip. The address stays valid while the source lives.
    const uint8_t* Frame(int32_t frame) const;

    // Makes the host's frame service (offset 200) answer with these frames.
    void ServeThrough(standin::ServiceTable& services);
    // Frames handed out through the service so far.
    uint32_t ServedCount() const { return served_.load(); }

  private:
    standin::ClipFormat format_;
    std::vector<uint8_t> picture_;  // 2 * Height rows of LineBytes
    std::atomic<uint32_t> served_{0};
};

}  // namespace measure
