/*
 * Measures how fast separate body copies get through a clip with one thread each. The copies are
 * loaded and warmed before the clock starts, and the time runs until the last thread is joined,
 * thread creation included.
 */
#include "bench/src/plain_threads.h"

#include <memory>
#include <thread>
#include <vector>

#include "bench/measure/clip_driver.h"
#include "bench/measure/stopwatch.h"
#include "standin/paths.h"

namespace bench {

std::optional<double> RunOnPlainThreads(int workers, measure::PictureSource& source, int32_t frames,
                                        int32_t workload, std::string& problem) {
    std::vector<std::unique_ptr<measure::ClipDriver>> copies;
    for (int k = 0; k < workers; ++k) {
        // Three workers load tarvex.dll, tarvex-2.dll and tarvex-3.dll, so each thread has its own
        // module file.
        const std::string file = k == 0 ? "tarvex.dll" : "tarvex-" + std::to_string(k + 1) + ".dll";
        const measure::Subject subject{"body copy", 1, standin::RigPath(workers, file.c_str()),
                                       false};
        copies.push_back(
            std::make_unique<measure::ClipDriver>(subject, source, measure::BodySettings{}));
        if (!copies.back()->Problem().empty()) {
            problem = copies.back()->Problem();
            return std::nullopt;
        }
        // One frame warms a plain copy: it has no blocks of Brennik's to commit.
        copies.back()->Process(frames, false);
        copies.back()->SetWorkload(workload);
    }

    const double start = measure::NowSeconds();
    std::vector<std::thread> threads;
    for (int k = 0; k < workers; ++k) {
        threads.emplace_back([&copies, k, workers, frames] {
            // Frames are dealt round: with 3 workers and 8 frames, thread 1 takes 1, 4 and 7. No
            // two threads use the same driver.
            for (int32_t f = k; f < frames; f += workers) {
                copies[k]->Process(f, false);
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    return measure::NowSeconds() - start;
}

}  // namespace bench
