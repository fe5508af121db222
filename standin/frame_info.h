// The parts of a FrameProcInfo that the host fills for the plug-in to carry:
// its opaque ranges get a recognisable pattern so a test can see them arrive
// unchanged wherever the record is copied.
#pragma once

#include <cstdint>

#include "base/host_records.h"
#include "standin/clip_format.h"

namespace standin {

// The pattern byte at a record offset inside an opaque range.
constexpr uint8_t OpaqueByte(int offset) {
    return static_cast<uint8_t>(0x5A ^ (offset * 7));
}

// True for offsets in 0-3, 36-59, 64-67 and 72-103.
bool IsOpaqueOffset(int offset);

void FillOpaque(FrameProcInfo& info);
// Offset of the first opaque byte that differs from the pattern, or -1.
int FirstOpaqueMismatch(const FrameProcInfo& info);

// The record for a processing call of `frame` in the clip, with the two
// buffers; the opaque ranges carry the pattern.
FrameProcInfo MakeFrameInfo(const ClipFormat& clip, int32_t frame, uint8_t* image, uint8_t* work);

// What the host leaves in its buffers before a call where the body must not
// find a source image (Brennik fetches it itself through the frame service).
constexpr uint8_t PoisonImageByte = 0xD1;
constexpr uint8_t PoisonWorkByte = 0xD2;

}  // namespace standin
