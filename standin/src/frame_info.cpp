/*
 * Builds a FrameProcInfo whose bytes outside the named fields carry a known pattern, so that a
 * change to them can be found later. MakeFrameInfo zeroes the record, fills the pattern and then
 * sets the fields. FirstOpaqueMismatch compares against the same OpaqueByte values and gives the
 * first differing offset, or -1. Both sides rely on IsOpaqueOffset, so they agree on which bytes
 * count.
 */
#include "standin/frame_info.h"

#include <cstddef>
#include <cstring>

namespace standin {

bool IsOpaqueOffset(int offset) {
    // The upper ends are exclusive: offset 59 is opaque, while 60, where HostHandle begins, is
    // not.
    return (offset >= 0 && offset < 4) || (offset >= 36 && offset < 60) ||
           (offset >= 64 && offset < 68) || (offset >= 72 && offset < 104);
}

void FillOpaque(FrameProcInfo& info) {
    auto* bytes = reinterpret_cast<uint8_t*>(&info);
    for (int o = 0; o < static_cast<int>(sizeof(FrameProcInfo)); ++o) {
        if (IsOpaqueOffset(o)) {
            bytes[o] = OpaqueByte(o);
        }
    }
}

int FirstOpaqueMismatch(const FrameProcInfo& info) {
    auto* bytes = reinterpret_cast<const uint8_t*>(&info);
    for (int o = 0; o < static_cast<int>(sizeof(FrameProcInfo)); ++o) {
        if (IsOpaqueOffset(o) && bytes[o] != OpaqueByte(o)) {
            return o;
        }
    }
    return -1;
}

static_assert(offsetof(FrameProcInfo, Image) == 4 && offsetof(FrameProcInfo, HostHandle) == 60 &&
                  offsetof(FrameProcInfo, LineBytes) == 68,
              "the opaque ranges lie between these fields");

FrameProcInfo MakeFrameInfo(const ClipFormat& clip, int32_t frame, uint8_t* image, uint8_t* work) {
    FrameProcInfo info;
    std::memset(&info, 0, sizeof info);
    FillOpaque(info);
    info.Image = image;
    info.WorkImage = work;
    info.Width = clip.Width;
    info.Height = clip.Height;
    info.MaxWidth = clip.MaxWidth;
    info.MaxHeight = clip.MaxHeight;
    info.Frame = frame;
    info.FrameCount = clip.FrameCount;
    info.HostHandle = clip.HostHandle;
    info.LineBytes = clip.LineBytes;
    return info;
}

}  // namespace standin
