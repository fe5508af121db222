/*
 * Plays a clip through one subject in three phases: untimed warm-up, untimed frame 0, then the
 * timed frames in order. ClipDriver makes each call, and its problem text is handed to the caller
 * when it cannot start.
 */
#include "bench/measure/warmed_run.h"

namespace measure {

std::optional<ClipRun> WarmedRun(const Subject& subject, PictureSource& source, int32_t frames,
                                 const BodySettings& settings, std::string& problem,
                                 const AfterCall& afterCall) {
    BodySettings light = settings;
    light.workload = 0;
    ClipDriver driver(subject, source, light);
    if (!driver.Problem().empty()) {
        problem = driver.Problem();
        return std::nullopt;
    }
    // With 24 timed frames end is 25, so the warm-up takes frames 25..32 and the timed loop 1..24.
    const int32_t end = FirstTimedFrame + frames;
    for (int32_t f = end; f < end + WarmupFrames; ++f) {
        driver.Process(f, false);
    }
    driver.SetWorkload(settings.workload);
    for (int32_t f = 0; f < FirstTimedFrame; ++f) {
        driver.Process(f, false);
    }
    ClipRun run;
    run.calls.reserve(static_cast<size_t>(frames));
    for (int32_t f = FirstTimedFrame; f < end; ++f) {
        run.calls.push_back(driver.Process(f));
        // Sums the calls' own times, so work done in afterCall stays out of the total.
        run.seconds += run.calls.back().seconds;
        if (afterCall) {
            afterCall(driver, run.calls.back());
        }
    }
    return run;
}

std::vector<uint64_t> ChecksumsOf(const ClipRun& run) {
    std::vector<uint64_t> out;
    out.reserve(run.calls.size());
    for (const CallResult& c : run.calls) {
        out.push_back(c.checksum);
    }
    return out;
}

}  // namespace measure
