// Copying a frame image: whole rows of LineBytes, padding included, in one block.
#pragma once

#include <cstddef>
#include <cstdint>

// From this size on an image goes past the caches on its way: a copy streams
// it to memory instead of reading every line it overwrites first.
constexpr size_t StreamingCopyBytes = 1024 * 1024;

// Any thread. Copies `rows` rows of lineBytes bytes; nothing for an empty image.
void CopyImage(uint8_t* destination, const uint8_t* source, int32_t rows, int32_t lineBytes);

// Host's thread. The same through the caches: a frame served from the
// window, which the host reads right after the call. Where the caches hold a
// frame, this keeps it there for the host; where they do not, it costs what a
// bare copy costs (the benchmark holds a hit against one).
void CopyImageForTheHost(uint8_t* destination, const uint8_t* source, int32_t rows,
                         int32_t lineBytes);

// Any thread. Copies `bytes` bytes with streaming stores, whatever the two
// addresses' alignment; the caller has checked that the processor has SSE2.
void StreamBytes(uint8_t* destination, const uint8_t* source, size_t bytes);
