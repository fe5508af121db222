/*
 * Reads number and size options and builds the clip format for a size. Both readers return whether
 * the name matched, not whether the value was good: a bad value sets error and leaves the target
 * as it was.
 */
#include "bench/measure/clip_options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace measure {

bool IntOption(int argc, char** argv, int& i, const char* name, int32_t& value,
               std::string& error) {
    if (std::strcmp(argv[i], name) != 0) {
        return false;
    }
    char* end = nullptr;
    const long v = i + 1 < argc ? std::strtol(argv[i + 1], &end, 10) : 0;
    // The end pointer must have moved and reached the terminator, so both "abc" and "12x" are
    // refused, as are negative numbers.
    if (i + 1 >= argc || end == argv[i + 1] || *end != '\0' || v < 0) {
        error = std::string(name) + " needs a number";
    } else {
        value = static_cast<int32_t>(v);
    }
    ++i;
    return true;
}

bool SizeOption(int argc, char** argv, int& i, standin::ClipFormat& clip, std::string& error) {
    if (std::strcmp(argv[i], "--size") != 0) {
        return false;
    }
    int w = 0;
    int h = 0;
    char tail = 0;
    // The trailing %c converts only if something follows the height: "640x480" gives 2, while
    // "640x480p" gives 3 and is refused.
    if (i + 1 >= argc || std::sscanf(argv[i + 1], "%dx%d%c", &w, &h, &tail) != 2 || w < 8 ||
        h < 8) {
        error = "--size needs WIDTHxHEIGHT, each at least 8";
    } else {
        clip = ClipOfSize(w, h, clip.FrameCount);
    }
    ++i;
    return true;
}

standin::ClipFormat ClipOfSize(int32_t width, int32_t height, int32_t frameCount) {
    standin::ClipFormat f = standin::FullHdClip(frameCount);
    f.Width = f.MaxWidth = width;
    f.Height = f.MaxHeight = height;
    // Padded rows, as the host pads them: LineBytes is more than 4 x Width.
    f.LineBytes = width * 4 + 64;
    return f;
}

}  // namespace measure
