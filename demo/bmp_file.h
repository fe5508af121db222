// Writes an image as a 24-bit BMP file (rows bottom-up, each padded to four
// bytes), the simplest format every image viewer opens.
#pragma once

#include <cstdint>
#include <string>

namespace demo {

// pixels: height rows of lineBytes bytes, each pixel B, G, R, X.
// False when the file cannot be written.
bool WriteBmp(const std::string& path, const uint8_t* pixels, int32_t width, int32_t height,
              int32_t lineBytes);

}  // namespace demo
