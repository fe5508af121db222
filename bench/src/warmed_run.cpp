/*
 * Warms a freshly loaded subject on frames outside the timed range, then times the range on the
 * same driver and returns its calls with their total.
 */
#include "bench/src/warmed_run.h"

#include "bench/src/bench_options.h"

namespace bench {

std::optional<measure::ClipRun> WarmedRun(const measure::Subject& subject,
                                          measure::PictureSource& source, int32_t frames,
                                          int32_t workload, std::string& problem,
                                          const AfterCall& afterCall) {
    measure::ClipDriver driver(subject, source, measure::BodySettings{});
    if (!driver.Problem().empty()) {
        problem = driver.Problem();
        return std::nullopt;
    }
    // With 60 timed frames the warm-up starts at frame 60, so no timed frame has been processed
    // before its turn.
    for (int32_t f = frames; f < frames + WarmupFrames; ++f) {
        driver.Process(f, false);
    }
    driver.SetWorkload(workload);
    measure::ClipRun run;
    run.calls.reserve(static_cast<size_t>(frames));
    for (int32_t f = 0; f < frames; ++f) {
        run.calls.push_back(driver.Process(f));
        // A sum of the calls' own times, not elapsed time.
        run.seconds += run.calls.back().seconds;
        // The default is an empty function, and calling that would throw.
        if (afterCall) {
            afterCall(driver, run.calls.back());
        }
    }
    return run;
}

std::vector<uint64_t> ChecksumsOf(const measure::ClipRun& run) {
    std::vector<uint64_t> out;
    out.reserve(run.calls.size());
    for (const measure::CallResult& c : run.calls) {
        out.push_back(c.checksum);
    }
    return out;
}

}  // namespace bench
