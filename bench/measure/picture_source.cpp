#include "bench/measure/picture_source.h"

#include <algorithm>
#include <cstring>

namespace measure {
namespace {

// Rows the picture moves up from one frame to the next.
constexpr int32_t ScrollRows = 6;

struct Rgb {
    uint8_t r, g, b;
};

// Classic colour bars: white, yellow, cyan, green, magenta, red, blue, black.
constexpr Rgb Bars[8] = {{235, 235, 235}, {235, 235, 16}, {16, 235, 235}, {16, 235, 16},
                         {235, 16, 235},  {235, 16, 16},  {16, 16, 235},  {16, 16, 16}};

uint8_t Scale(int32_t value, int32_t range) {
    return static_cast<uint8_t>(std::clamp(value * 255 / std::max(range, 1), 0, 255));
}

Rgb CardPixel(int32_t x, int32_t y, int32_t width, int32_t height) {
    // Top sixth: colour bars.
    if (y < height / 6) {
        return Bars[std::min(x * 8 / std::max(width, 1), 7)];
    }
    // A ring and a filled disc in the middle.
    const int32_t cx = width / 2;
    const int32_t cy = height / 2 + height / 12;
    const int32_t radius = height / 4;
    const int64_t dx = x - cx;
    const int64_t dy = y - cy;
    const int64_t d2 = dx * dx + dy * dy;
    const int64_t r2 = static_cast<int64_t>(radius) * radius;
    const int64_t inner = static_cast<int64_t>(radius - radius / 8) * (radius - radius / 8);
    if (d2 <= r2 && d2 >= inner) {
        return {250, 250, 250};
    }
    if (d2 * 9 <= r2) {
        return {200, 40, 40};
    }
    // A checkerboard of fine squares at the lower left shows the blur best.
    if (x < width / 5 && y > height * 3 / 4) {
        return ((x / 4 + y / 4) % 2 == 0) ? Rgb{240, 240, 240} : Rgb{20, 20, 20};
    }
    // A grid over a gradient.
    if (x % 96 < 2 || y % 96 < 2) {
        return {180, 180, 180};
    }
    return {Scale(x, width), Scale(y, height), Scale(width - x + y / 2, width)};
}

}  // namespace

PictureSource::PictureSource(const standin::ClipFormat& format) : format_(format) {
    const int32_t h = std::max(format.Height, 1);
    const size_t line = static_cast<size_t>(std::max(format.LineBytes, 0));
    picture_.assign(2 * static_cast<size_t>(h) * line, 0x80);
    const int32_t width = std::min(format.Width, format.LineBytes / 4);
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* row = picture_.data() + static_cast<size_t>(y) * line;
        for (int32_t x = 0; x < width; ++x) {
            const Rgb c = CardPixel(x, y, format.Width, h);
            row[4 * x] = c.b;
            row[4 * x + 1] = c.g;
            row[4 * x + 2] = c.r;
            row[4 * x + 3] = 0;
        }
        // The second copy lets any frame be a run of consecutive rows.
        std::memcpy(row + static_cast<size_t>(h) * line, row, line);
    }
}

const uint8_t* PictureSource::Frame(int32_t frame) const {
    if (frame < 0 || frame >= format_.FrameCount || picture_.empty()) {
        return nullptr;
    }
    const int32_t h = std::max(format_.Height, 1);
    const size_t top = static_cast<size_t>((static_cast<int64_t>(frame) * ScrollRows) % h);
    return picture_.data() + top * static_cast<size_t>(format_.LineBytes);
}

void PictureSource::ServeThrough(standin::ServiceTable& services) {
    // Arguments: table, host handle, frame, int32* width, int32* height.
    services.SetHandler(200, [this](const std::vector<uint32_t>& args) -> uint32_t {
        if (args.size() < 5) {
            return 0;
        }
        if (auto* w = reinterpret_cast<int32_t*>(args[3])) {
            *w = format_.Width;
        }
        if (auto* h = reinterpret_cast<int32_t*>(args[4])) {
            *h = format_.Height;
        }
        served_.fetch_add(1);
        return reinterpret_cast<uint32_t>(Frame(static_cast<int32_t>(args[2])));
    });
}

}  // namespace measure
