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

constexpr bool SameText(const char* a, const char* b) {
    for (; *a != '\0' && *a == *b; ++a, ++b) {
    }
    return *a == *b;
}

// A build made for the test body's two texts (the build's defaults,
// cmake/BrennikBodyName.cmake; the test body takes the build's) is a test
// build: it works with the test body alone, and its box for another body says
// so.
constexpr bool IsTestBuild = SameText(BRENNIK_BODY_NAME_TEXT, "Tarvex") &&
                             SameText(BRENNIK_BODY_SECOND_TEXT, "Tarvex 1.0 test body");

// The text of the box for another body than the build's: a test build's says
// what happened and what to do; a build for a real body shows the code alone
// (null), for the user to pass on.
const char* WrongBodyText(bool testBuild);

// Host's thread, at init. Ends the process with FatalCopyName or FatalCopySecond when a text is
// missing, empty or not the expected one.
void RequireCopyTexts(const FilterTable& table);
