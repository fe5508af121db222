// One picture that explains a frame: the source, the body alone's output and
// a deliverable's output side by side (reduced to a third), below them the
// same detail of each enlarged twice, and a caption. Written as a BMP; the
// text is drawn with the system's own fonts (GDI), nothing else is needed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "standin/clip_format.h"

namespace demo {

struct Panel {
    const uint8_t* pixels;  // Height rows of LineBytes (B, G, R, X) of the clip
    std::string title;
};

// False when the picture cannot be made or written.
bool WriteSideBySide(const std::string& path, const standin::ClipFormat& clip,
                     const std::vector<Panel>& panels, const std::vector<std::string>& caption);

}  // namespace demo
