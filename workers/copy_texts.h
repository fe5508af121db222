// Confirms that a numbered body copy is the body this build is made for, by
// hashes of its two texts. The expected texts are build settings; their hashes
// are computed at compile time, and nothing about them is configurable later.
#pragma once

#include <cstdint>

#include "base/host_records.h"

// 32-bit FNV-1a over the bytes of a zero-terminated text.
constexpr uint32_t HashText(const char* text) {
    uint32_t hash = 2166136261u;
    for (; *text != '\0'; ++text) {
        hash ^= static_cast<uint8_t>(*text);
        hash *= 16777619u;
    }
    return hash;
}

constexpr uint32_t ExpectedNameHash = HashText(BRENNIK_BODY_NAME_TEXT);
constexpr uint32_t ExpectedSecondHash = HashText(BRENNIK_BODY_SECOND_TEXT);

// Host's thread, at init. Ends the process with FatalCopyName or FatalCopySecond when a text is
// missing, empty or not the expected one.
void RequireCopyTexts(const FilterTable& table);
