// Copying a frame image: whole rows of LineBytes, padding included, in one block.
#pragma once

#include <cstdint>

// Any thread. Copies `rows` rows of lineBytes bytes; nothing for an empty image.
void CopyImage(uint8_t* destination, const uint8_t* source, int32_t rows, int32_t lineBytes);
