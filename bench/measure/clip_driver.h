// Drives one module through the stand-in host the way the host application
// does, one processing call per frame on this thread, but with a FrameProcInfo
// and image buffers of its own: standin::Host::Process poisons and reads back
// the whole image on every call, which would swamp what is being timed. The
// host part (loading, GetFilterTable, init, exit, the service table and its
// log) is standin::Host's.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/host_records.h"
#include "bench/measure/picture_source.h"
#include "bench/measure/subjects.h"
#include "standin/guarded_buffer.h"
#include "standin/host.h"

namespace measure {

// What the test body is set to before init.
struct BodySettings {
    int32_t workload = 0;  // extra passes per byte (tarvex ValueWorkload)
    // Zero ValuesB and the data block, which the body otherwise mixes into
    // every byte as a fine pattern: the processed picture stays recognisable.
    bool plainMix = false;
    // The test body's visible mode: the mix decides only the lowest bits of
    // each byte, so the output shows the blurred picture (same cost).
    bool visible = false;
    // The test body's light filter: the same mix on each byte as it is,
    // without the blur (tarvex ValueLightFilter); workload still adds passes.
    bool light = false;
};

struct CallResult {
    double seconds = 0;  // the processing call, plus the host's source copy for the body alone
    int32_t result = 0;
    int32_t width = 0;  // the frame's size as the call left it in the FrameProcInfo
    int32_t height = 0;
    uint32_t framesServed = 0;  // frame-service answers during the call (0: a cache hit)
    uint64_t checksum = 0;      // as standin's ProcessResult.checksum: visible bytes of each row
};

class ClipDriver {
  public:
    // Loads the module, sets the body up and calls init.
    ClipDriver(const Subject& subject, PictureSource& source, const BodySettings& settings);
    // Calls exit if init was called; the host then frees the module.
    ~ClipDriver();
    ClipDriver(const ClipDriver&) = delete;
    ClipDriver& operator=(const ClipDriver&) = delete;

    // "" when the module is loaded and initialised, otherwise what went wrong.
    const std::string& Problem() const { return problem_; }

    CallResult Process(int32_t frame, bool checksum = true);
    // Changes the workload the way a host passes a changed setting: the value,
    // then an update call (which also empties Brennik's look-ahead cache).
    void SetWorkload(int32_t workload);

    // The table the module returned, through which the host calls its
    // callbacks, and the clip the driver plays.
    FilterTable* Table() const { return host_.Table(); }
    const standin::ClipFormat& Format() const { return source_.Format(); }

    // Where the last call left its output, and the host's image buffer.
    const uint8_t* OutputImage() const { return info_.Image; }
    uint8_t* ImageBuffer() const { return image_.Data(); }
    size_t ImageBytes() const;  // Height x LineBytes of the clip

  private:
    const Subject subject_;
    PictureSource& source_;
    standin::Host host_;
    standin::GuardedBuffer image_;
    standin::GuardedBuffer work_;
    FrameProcInfo info_{};
    std::vector<uint8_t> visible_;
    std::string problem_;
    bool initialised_ = false;

    uint64_t ChecksumOfOutput();
};

struct ClipRun {
    double seconds = 0;                // sum of the calls' times
    std::vector<CallResult> calls;     // in order
    bool AllResults(int32_t r) const;  // every call returned r
};

// Processes frames first .. first + count - 1 in order; progress(done) after each.
ClipRun RunFrames(ClipDriver& driver, int32_t first, int32_t count,
                  const std::function<void(int32_t done)>& progress = nullptr);

}  // namespace measure
