/*
 * Warms a driver up once, after which its clip can be played against the clock repeatedly. Each
 * play first processes frame 0 untimed, so that it starts from the same frame whatever ran before.
 * Its seconds cover the waits and afterCall too, unlike those of RunFrames, which adds up call
 * times.
 */
#include "bench/measure/clip_play.h"

#include <algorithm>

#include "bench/measure/busy_wait.h"
#include "bench/measure/stopwatch.h"
#include "bench/measure/warmed_run.h"

namespace measure {

std::unique_ptr<ClipDriver> LoadForPlays(const Subject& subject, PictureSource& source,
                                         const BodySettings& settings, std::string& problem) {
    BodySettings light = settings;
    light.workload = 0;
    auto driver = std::make_unique<ClipDriver>(subject, source, light);
    if (!driver->Problem().empty()) {
        problem = driver->Problem();
        return nullptr;
    }
    const int32_t end = std::min(1 + WarmupFrames, source.Format().FrameCount);
    for (int32_t f = 1; f < end; ++f) {
        driver->Process(f, false);
    }
    driver->SetWorkload(settings.workload);
    return driver;
}

ClipRun PlayFromStart(ClipDriver& driver, int32_t frameCount, double wait, bool checksums,
                      const HostStep& afterCall) {
    driver.Process(0, false);
    ClipRun run;
    run.calls.reserve(static_cast<size_t>(std::max(frameCount - 1, 0)));
    const double start = NowSeconds();
    // With one frame or none the loop does not run, and end equal to start makes seconds 0.
    double end = start;
    for (int32_t f = 1; f < frameCount; ++f) {
        run.calls.push_back(driver.Process(f, checksums));
        if (afterCall) {
            afterCall(driver, run.calls.back());
        }
        end = BusyWaitUntil(NowSeconds(), wait);
    }
    run.seconds = end - start;
    return run;
}

}  // namespace measure
