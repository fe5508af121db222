/*
 * Sets up one body copy per worker in turn, then times one thread per copy working through its
 * share of the frames. Loading, init and warming happen before the clock starts; starting and
 * joining the threads are inside the measured time.
 */
#include "bench/measure/plain_threads.h"

#include <memory>
#include <thread>
#include <vector>

#include "bench/measure/stopwatch.h"
#include "bench/measure/warmed_run.h"
#include "standin/paths.h"

namespace measure {

std::optional<double> RunOnPlainThreads(int workers, PictureSource& source, int32_t frames,
                                        const BodySettings& settings, std::string& problem) {
    BodySettings light = settings;
    // The warming frame runs without extra passes to keep it cheap; the real workload is set after
    // it.
    light.workload = 0;
    std::vector<std::unique_ptr<ClipDriver>> copies;
    for (int k = 0; k < workers; ++k) {
        // Each copy has its own file, since loading the same path twice in a process would give
        // the same module with shared globals.
        const std::string file = k == 0 ? "tarvex.dll" : "tarvex-" + std::to_string(k + 1) + ".dll";
        const Subject subject{"body copy", 1, standin::RigPath(workers, file.c_str()), false};
        copies.push_back(std::make_unique<ClipDriver>(subject, source, light));
        if (!copies.back()->Problem().empty()) {
            problem = copies.back()->Problem();
            return std::nullopt;
        }
        // One frame warms a plain copy: it has no blocks of Brennik's to commit.
        copies.back()->Process(FirstTimedFrame + frames, false);
        copies.back()->SetWorkload(settings.workload);
    }

    const double start = NowSeconds();
    std::vector<std::thread> threads;
    for (int k = 0; k < workers; ++k) {
        // k is captured by value because the loop goes on changing it. Each thread uses only its
        // own driver.
        threads.emplace_back([&copies, k, workers, frames] {
            // The frames a deliverable's run times, dealt round.
            for (int32_t f = FirstTimedFrame + k; f < FirstTimedFrame + frames; f += workers) {
                // With 3 workers and 8 frames, thread 0 takes offsets 0, 3 and 6, and thread 2
                // takes 2 and 5.
                copies[k]->Process(f, false);
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    return NowSeconds() - start;
}

}  // namespace measure
