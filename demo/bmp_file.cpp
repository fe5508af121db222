/*
 * Builds the whole BMP image in memory, headers first and then the pixel rows, and writes it to
 * disk in one call. The file is opened only after the arguments pass their check and the buffer is
 * complete, so rejected input leaves an existing file untouched.
 */
#include "demo/bmp_file.h"

#include <cstdio>
#include <vector>

#include "demo/user_path.h"

namespace demo {
namespace {

// Low byte first, as BMP stores its numbers, whatever the byte order of the machine.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

constexpr uint32_t FileHeaderBytes = 14;
constexpr uint32_t InfoHeaderBytes = 40;

}  // namespace

bool WriteBmp(const std::string& path, const uint8_t* pixels, int32_t width, int32_t height,
              int32_t lineBytes) {
    // lineBytes may exceed 4 * width: the extra bytes at a row's end are skipped.
    if (pixels == nullptr || width <= 0 || height <= 0 || lineBytes < 4 * width) {
        return false;
    }
    // Rounds up to a multiple of four: width 5 has 15 bytes of colour, so 18 & ~3 gives 16, one of
    // them padding.
    const uint32_t rowBytes = (3 * static_cast<uint32_t>(width) + 3) & ~3u;
    const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(height);
    std::vector<uint8_t> file;
    file.reserve(FileHeaderBytes + InfoHeaderBytes + imageBytes);
    // File header.
    file.push_back('B');
    file.push_back('M');
    Put32(file, FileHeaderBytes + InfoHeaderBytes + imageBytes);
    Put32(file, 0);
    Put32(file, FileHeaderBytes + InfoHeaderBytes);
    // Info header: a positive height means the rows are stored bottom-up.
    Put32(file, InfoHeaderBytes);
    Put32(file, static_cast<uint32_t>(width));
    Put32(file, static_cast<uint32_t>(height));
    Put16(file, 1);   // planes
    Put16(file, 24);  // bits per pixel
    Put32(file, 0);   // no compression
    Put32(file, imageBytes);
    Put32(file, 2835);  // 72 dots per inch, in dots per metre
    Put32(file, 2835);
    Put32(file, 0);
    Put32(file, 0);
    for (int32_t y = height - 1; y >= 0; --y) {
        const uint8_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(lineBytes);
        for (int32_t x = 0; x < width; ++x) {
            // BMP also keeps blue first, so the bytes go over unswapped; the fourth is dropped.
            file.push_back(row[4 * x]);
            file.push_back(row[4 * x + 1]);
            file.push_back(row[4 * x + 2]);
        }
        for (uint32_t pad = 3 * static_cast<uint32_t>(width); pad < rowBytes; ++pad) {
            file.push_back(0);
        }
    }
    FILE* f = OpenFile(path, "wb");
    if (f == nullptr) {
        return false;
    }
    const bool written = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    // fclose comes first in the condition so that it runs even after a short write; its own
    // failure counts too, since buffered bytes may reach the disk only then.
    return std::fclose(f) == 0 && written;
}

}  // namespace demo
