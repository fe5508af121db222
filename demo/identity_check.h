// The proof of identity: the body alone and every deliverable loaded side by
// side, the clip played through all of them frame by frame, and every byte of
// every pixel of each deliverable's output compared with the body alone's
// output of the same frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bench/measure/clip_driver.h"
#include "bench/measure/subjects.h"
#include "demo/demo_settings.h"
#include "demo/report.h"

namespace demo {

struct DeliverableIdentity {
    int32_t identicalFrames = 0;
    std::string firstDifference;  // "" when every frame was identical
};

struct Identity {
    int32_t framesPerSubject = 0;    // frames compared for each deliverable
    size_t bytesPerFrame = 0;        // visible bytes compared per frame
    uint64_t referenceChecksum = 0;  // over every output frame of the body alone, in order
    std::vector<DeliverableIdentity> deliverables;  // subjects 1 .. n - 1
    // The frame shown in the pictures: the outputs of the body alone and of
    // the last deliverable, Height rows of LineBytes each (empty when no
    // frame is to be shown).
    int32_t shownFrame = -1;
    std::vector<uint8_t> shownBody;
    std::vector<uint8_t> shownDeliverable;
    std::string problem;  // "" when every subject could be driven

    bool AllIdentical() const;
    int32_t FramesCompared() const;  // over all deliverables
};

// The body set up as given in every subject; shownFrame -1 keeps no frame.
// Says how far it has come at each quarter of the clip.
Identity CheckIdentity(const Settings& s, const std::vector<measure::Subject>& subjects,
                       const measure::BodySettings& body, int32_t shownFrame, Report& report);

}  // namespace demo
