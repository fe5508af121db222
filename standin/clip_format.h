// The clip that the stand-in host plays: the frame geometry it puts into every
// FrameProcInfo and the size its frame service reports for each frame.
#pragma once

#include <cstdint>

namespace standin {

// Pixels are 4 bytes (B, G, R, X); LineBytes may exceed 4 * Width, and the
// padding beyond the visible row is filled like the rest of the row.
struct ClipFormat {
    int32_t Width = 64;
    int32_t Height = 32;
    int32_t MaxWidth = 64;
    int32_t MaxHeight = 32;
    int32_t LineBytes = 64 * 4;
    int32_t FrameCount = 12;
    uint32_t HostHandle = 0x4057'0001;
};

// A 1920x1080 clip with padded rows, the size the benchmark plays.
inline ClipFormat FullHdClip(int32_t frameCount) {
    ClipFormat f;
    f.Width = f.MaxWidth = 1920;
    f.Height = f.MaxHeight = 1080;
    f.LineBytes = 1920 * 4 + 64;
    f.FrameCount = frameCount;
    return f;
}

}  // namespace standin
