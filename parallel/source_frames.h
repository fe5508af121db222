// Fetching a frame's source image through the host's frame service.
#pragma once

#include <cstdint>

#include "base/host_records.h"
#include "base/image_rows.h"

// Host's thread. Calls the frame service for `frame`, which writes the frame's width and
// height through the two pointers; returns the image's address, or null.
const uint8_t* FetchSourceFrame(FilterTable* table, uint32_t hostHandle, int32_t frame,
                                int32_t* width, int32_t* height);
