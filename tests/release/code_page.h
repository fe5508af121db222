// The release texts' two encodings: the guides are UTF-8, the install helper
// and the fatal box's texts code page 932.
#pragma once

#include <string>

// `text`, UTF-8, in code page 932.
std::string Cp932FromUtf8(const std::string& text);
