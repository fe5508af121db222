/*
 * Plays a clip through all subjects in step and compares each output with that of the first
 * subject, the body alone. CheckIdentity keeps one driver per subject loaded, so a frame is
 * compared as soon as it is made and no clip has to be stored. FirstDifference describes a
 * mismatch in words, and an empty string from it means equal. The counts collect in an Identity,
 * whose methods then give the verdict.
 */
#include "demo/identity_check.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "bench/measure/clip_driver.h"

namespace demo {
namespace {

// Where two outputs first differ, or "" when the calls' results and sizes and
// every visible byte are equal.
std::string FirstDifference(const measure::CallResult& expectedCall, const uint8_t* expected,
                            const measure::CallResult& actualCall, const uint8_t* actual,
                            const standin::ClipFormat& f, int32_t frame) {
    // Compared before the bytes, because both images are walked below with the one size given by
    // f.
    if (actualCall.result != expectedCall.result || actualCall.width != expectedCall.width ||
        actualCall.height != expectedCall.height) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "frame %d: result %d, %d x %d instead of result %d, %d x %d", frame,
                      actualCall.result, actualCall.width, actualCall.height, expectedCall.result,
                      expectedCall.width, expectedCall.height);
        return text;
    }
    // Four bytes per pixel, so 1920 pixels make 7680 bytes. Rows start LineBytes apart, and
    // whatever lies between a row's last pixel and the next row is left out of the comparison.
    const size_t rowBytes = static_cast<size_t>(f.Width) * 4;
    for (int32_t y = 0; y < f.Height; ++y) {
        const size_t at = static_cast<size_t>(y) * static_cast<size_t>(f.LineBytes);
        if (std::memcmp(expected + at, actual + at, rowBytes) == 0) {
            continue;
        }
        size_t x = 0;
        // Needs no bound: memcmp has just found a difference within this row.
        while (expected[at + x] == actual[at + x]) {
            ++x;
        }
        char text[160];
        std::snprintf(text, sizeof text, "frame %d, row %d, byte %u: 0x%02X instead of 0x%02X",
                      frame, y, static_cast<unsigned>(x), actual[at + x], expected[at + x]);
        return text;
    }
    return "";
}

// The multiplication after the XOR makes the order of the frames count, not just their set.
// Overflow wraps, as unsigned arithmetic does.
uint64_t Fold(uint64_t sum, uint64_t frameChecksum) {
    return (sum ^ frameChecksum) * 0x100000001B3ull;
}

}  // namespace

// The check for an empty list is needed because all_of is true for an empty range, which would
// pass a run that compared nothing.
bool Identity::AllIdentical() const {
    return problem.empty() && !deliverables.empty() &&
           std::all_of(deliverables.begin(), deliverables.end(),
                       [this](const DeliverableIdentity& d) {
                           return d.identicalFrames == framesPerSubject;
                       });
}

int32_t Identity::FramesCompared() const {
    return framesPerSubject * static_cast<int32_t>(deliverables.size());
}

// Needs at least one subject, with the body alone first, as the size of the result list is
// subjects.size() - 1. A shownFrame outside the clip, such as -1, keeps no pictures.
Identity CheckIdentity(const Settings& s, const std::vector<measure::Subject>& subjects,
                       const measure::BodySettings& body, int32_t shownFrame, Report& report) {
    Identity out;
    const standin::ClipFormat& f = s.clip;
    // One source feeds every driver. It is declared before them and so is destroyed after them.
    measure::PictureSource source(f);
    out.bytesPerFrame = static_cast<size_t>(f.Width) * 4 * static_cast<size_t>(f.Height);
    out.shownFrame = shownFrame;
    out.deliverables.resize(subjects.size() - 1);

    // Each loaded from its own file, so all can be loaded at once: the body
    // alone from the bodies folder, each deliverable beside its own copies.
    std::vector<std::unique_ptr<measure::ClipDriver>> drivers;
    for (const measure::Subject& subject : subjects) {
        drivers.push_back(std::make_unique<measure::ClipDriver>(subject, source, body));
        if (!drivers.back()->Problem().empty()) {
            // Returns with zero counts; the problem text alone makes AllIdentical false.
            out.problem = drivers.back()->Problem();
            return out;
        }
    }
    uint64_t sum = 0xCBF29CE484222325ull;
    for (int32_t frame = 0; frame < f.FrameCount; ++frame) {
        const measure::CallResult expectedCall = drivers[0]->Process(frame);
        sum = Fold(sum, expectedCall.checksum);
        const uint8_t* expected = drivers[0]->OutputImage();
        for (size_t i = 1; i < drivers.size(); ++i) {
            const measure::CallResult actualCall = drivers[i]->Process(frame, false);
            DeliverableIdentity& d = out.deliverables[i - 1];
            const std::string difference = FirstDifference(expectedCall, expected, actualCall,
                                                           drivers[i]->OutputImage(), f, frame);
            if (difference.empty()) {
                // Counting goes on after a mismatch, but only the first one is described.
                ++d.identicalFrames;
            } else if (d.firstDifference.empty()) {
                d.firstDifference = difference;
            }
        }
        if (frame == shownFrame) {
            const size_t bytes = drivers[0]->ImageBytes();
            // Copied out, since the drivers and their images are gone once this function returns.
            out.shownBody.assign(expected, expected + bytes);
            const uint8_t* last = drivers.back()->OutputImage();
            out.shownDeliverable.assign(last, last + bytes);
        }
        ++out.framesPerSubject;
        // A line at each quarter of the clip.
        if ((frame + 1) * 4 / f.FrameCount != frame * 4 / f.FrameCount) {
            // With 60 frames this is reached after frames 14, 29, 44 and 59; with fewer than four
            // it is reached after every frame.
            report.Progress("  compared %d of %d frames of each deliverable\n", frame + 1,
                            f.FrameCount);
        }
    }
    out.referenceChecksum = sum;
    return out;
}

}  // namespace demo
