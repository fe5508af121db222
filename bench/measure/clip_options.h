// Command-line options shared by the demo and the benchmark.
#pragma once

#include <cstdint>
#include <string>

#include "standin/clip_format.h"

namespace measure {

// Reads "--name value" at argv[i]: true and the value when the name matches
// (i then points at the value), false otherwise. A missing or non-numeric
// value sets error.
bool IntOption(int argc, char** argv, int& i, const char* name, int32_t& value, std::string& error);

// A 1920 x 1080 clip (rows padded as the stand-in host pads them), or the
// size of "--size WxH".
bool SizeOption(int argc, char** argv, int& i, standin::ClipFormat& clip, std::string& error);

// A clip of the given size with padded rows and frameCount frames.
standin::ClipFormat ClipOfSize(int32_t width, int32_t height, int32_t frameCount);

}  // namespace measure
