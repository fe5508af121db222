/*
 * Times the body on several threads without a plug-in: the constructor loads one copy per worker,
 * and Play shares the frames out among them and joins its threads before it returns. No two
 * threads of a play use the same copy, so the copies need no lock; the done flags tell the waiting
 * thread which frames are ready.
 */
#include "bench/measure/plain_threads.h"

#include <atomic>
#include <thread>

#include "bench/measure/busy_wait.h"
#include "bench/measure/stopwatch.h"
#include "bench/measure/warmed_run.h"
#include "standin/paths.h"

namespace measure {

PlainThreads::PlainThreads(int workers, PictureSource& source, const BodySettings& settings) {
    BodySettings light = settings;
    light.workload = 0;
    for (int k = 0; k < workers; ++k) {
        // Windows loads one path only once per process, so each worker needs a file of its own: k
        // 0 takes tarvex.dll, k 1 takes CopyName(2).
        const std::string file = k == 0 ? "tarvex.dll" : standin::CopyName(k + 1);
        const Subject subject{"body copy", 1, standin::RigPath(workers, file.c_str()), false};
        copies_.push_back(std::make_unique<ClipDriver>(subject, source, light));
        if (!copies_.back()->Problem().empty()) {
            problem_ = copies_.back()->Problem();
            return;
        }
        copies_.back()->Process(0, false);
        copies_.back()->SetWorkload(settings.workload);
    }
}

double PlainThreads::Play(int32_t first, int32_t count, double wait) {
    const int workers = static_cast<int>(copies_.size());
    // done[i]: frame first + i is processed. Value-initialised: all false.
    std::unique_ptr<std::atomic<bool>[]> done(new std::atomic<bool>[count > 0 ? count : 1]());
    const double start = NowSeconds();
    std::vector<std::thread> threads;
    for (int k = 0; k < workers; ++k) {
        threads.emplace_back([this, &done, k, workers, first, count] {
            // With 3 workers and 8 frames, thread 1 takes i = 1, 4 and 7.
            for (int32_t i = k; i < count; i += workers) {
                copies_[k]->Process(first + i, false);
                done[i].store(true, std::memory_order_release);
            }
        });
    }
    if (wait > 0) {
        threads.emplace_back([&done, count, wait] {
            // The waits follow frame order: a frame finished early is held until those before it
            // have had theirs.
            for (int32_t i = 0; i < count; ++i) {
                while (!done[i].load(std::memory_order_acquire)) {
                    std::this_thread::yield();
                }
                BusyWaitUntil(NowSeconds(), wait);
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    return NowSeconds() - start;
}

std::optional<double> RunOnPlainThreads(int workers, PictureSource& source, int32_t frames,
                                        const BodySettings& settings, std::string& problem) {
    PlainThreads plain(workers, source, settings);
    if (!plain.Problem().empty()) {
        problem = plain.Problem();
        return std::nullopt;
    }
    return plain.Play(FirstTimedFrame, frames, 0);
}

}  // namespace measure
