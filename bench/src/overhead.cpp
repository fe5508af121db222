/*
 * Plays the same frames through the body alone, through each deliverable and through plain copies
 * on as many threads, and works out what a deliverable adds per frame. In each round the body
 * alone goes first, because its time and checksums are the reference for the subjects after it. A
 * callback after each timed call picks out the calls that fetched no frame and times bare copies
 * of the same size beside them. Each round adds its figures per subject, and the tables show their
 * median and range over the rounds.
 */
#include "bench/src/overhead.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "bench/measure/plain_threads.h"
#include "bench/measure/stopwatch.h"
#include "bench/measure/subjects.h"
#include "bench/measure/warmed_run.h"
#include "standin/guarded_buffer.h"

namespace bench {
namespace {

// Each vector gains at most one entry per round. The body alone fills only perFrame, and the hit
// figures stay empty for a subject without cache hits. Times are in seconds; the two ratios have
// no unit.
struct Figures {
    std::vector<double> perFrame;       // seconds
    std::vector<double> plainPerFrame;  // the same frames on plain threads
    std::vector<double> overSplit;      // beyond the body-alone time split evenly
    std::vector<double> overPlain;      // beyond the plain threads' time
    std::vector<double> hit;
    std::vector<double> copy;
    std::vector<double> hitRatio;
    std::vector<double> hotCopy;
    std::vector<double> hotRatio;
    int hitsPerRun = 0;
    bool identical = true;
};

// Works on a copy, so the stored figures stay in seconds. The ratios must not pass through here.
measure::Summary InMs(std::vector<double> seconds) {
    for (double& s : seconds) {
        s *= 1000;
    }
    return measure::Summarize(seconds);
}

// Writes the block on a thread of its own whenever asked, and waits until it
// is done: a hit's frame was written by a worker on another core, so the bare
// copy it is held against copies bytes another thread has just written.
class BlockWriter {
  public:
    // The thread keeps the bare pointers, so both memory areas must outlive the writer.
    BlockWriter(uint8_t* block, const uint8_t* bytes, size_t count)
        : thread_([this, block, bytes, count] {
              std::unique_lock<std::mutex> lock(mutex_);
              for (;;) {
                  // The flags change only under the mutex and are tested before sleeping, so a
                  // request made before the thread gets here is not missed.
                  wake_.wait(lock, [this] { return asked_ || stop_; });
                  if (stop_) {
                      return;
                  }
                  // Copied with the mutex held: WriteNow can return only after taking it back, so
                  // its caller sees the block completely written.
                  std::memcpy(block, bytes, count);
                  asked_ = false;
                  done_.notify_one();
              }
          }) {}
    ~BlockWriter() {
        {
            // This lock must be released before the join: the thread needs the mutex to wake up
            // and see stop_, and would otherwise never end.
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    // Meant for one calling thread at a time, since done_ wakes a single waiter.
    void WriteNow() {
        std::unique_lock<std::mutex> lock(mutex_);
        asked_ = true;
        wake_.notify_one();
        done_.wait(lock, [this] { return !asked_; });
    }

  private:
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    bool asked_ = false;
    bool stop_ = false;
    // Declared last, because the thread starts during construction and uses the mutex, the
    // conditions and the flags at once.
    std::thread thread_;
};

}  // namespace

bool RunOverhead(const Options& o) {
    const std::vector<measure::Subject> subjects = measure::Subjects();
    standin::ClipFormat clip = o.clip;
    // Frame 0 and the warm-up frames need room as well: 24 timed frames make a clip of 1 + 24 + 8
    // = 33.
    clip.FrameCount = measure::ClipFramesFor(o.overheadFrames);
    measure::PictureSource source(clip);
    std::vector<Figures> figures(subjects.size());

    // The bare copy that a hit is held against: the same bytes from a block
    // of committed pages, as Brennik's blocks are, at the same row offset,
    // into the same host buffer.
    const size_t lineBytes = static_cast<size_t>(clip.LineBytes);
    const size_t imageBytes = static_cast<size_t>(clip.Height) * lineBytes;
    standin::GuardedBuffer baseline((static_cast<size_t>(clip.MaxHeight) + 8) * lineBytes);
    // Filled once here, so that the first timed copy does not pay for touching the pages.
    std::memcpy(baseline.Data() + 4 * lineBytes, source.Frame(0), imageBytes);
    // Declared after the block it writes to, so its thread is joined before that block goes away.
    BlockWriter writer(baseline.Data() + 4 * lineBytes, source.Frame(0), imageBytes);

    for (int rep = 1; rep <= o.repeat; ++rep) {
        // Renewed in each round: a deliverable is compared with the body's run of the same round,
        // made under much the same conditions.
        std::vector<uint64_t> reference;
        double bodySeconds = 0;
        for (size_t s = 0; s < subjects.size(); ++s) {
            const measure::Subject& subject = subjects[s];
            std::fprintf(stderr, "overhead, run %d of %d: %s\n", rep, o.repeat,
                         subject.label.c_str());
            std::vector<double> hits;
            std::vector<double> copies;
            std::vector<double> hotCopies;
            measure::AfterCall timeHit = [&](measure::ClipDriver& driver,
                                             const measure::CallResult& c) {
                // A deliverable's call that fetched no frame was answered from what the workers
                // had computed ahead. The body alone never counts, as it does not fetch its own
                // frames.
                if (!subject.plugin || c.framesServed != 0) {
                    return;  // not a cache hit
                }
                hits.push_back(c.seconds);
                // Has to finish before the clock starts. Without it, from the second hit on, the
                // copy would read bytes this thread had itself just read, which is what the hot
                // copy measures.
                writer.WriteNow();
                double start = measure::NowSeconds();
                std::memcpy(driver.ImageBuffer(), baseline.Data() + 4 * lineBytes, imageBytes);
                copies.push_back(measure::NowSeconds() - start);
                // Once more, from the block this thread has just read.
                start = measure::NowSeconds();
                std::memcpy(driver.ImageBuffer(), baseline.Data() + 4 * lineBytes, imageBytes);
                hotCopies.push_back(measure::NowSeconds() - start);
            };
            std::string problem;
            auto run = measure::WarmedRun(subject, source, o.overheadFrames, {}, problem, timeHit);
            if (!run) {
                std::printf("overhead: %s\n", problem.c_str());
                return false;
            }
            Figures& f = figures[s];
            const double perFrame = run->seconds / o.overheadFrames;
            f.perFrame.push_back(perFrame);
            // Relies on Subjects() listing the body alone first.
            if (s == 0) {
                reference = measure::ChecksumsOf(*run);
                bodySeconds = run->seconds;
                continue;
            }
            // Once false it stays false, so a single round with different output shows as NO.
            f.identical = f.identical && measure::ChecksumsOf(*run) == reference;
            // More workers than cores cannot split the work further. If 24 frames take the body 48
            // ms, that is 2 ms each, and 8 workers on 4 cores are held against 2 / 4 = 0.5 ms.
            const double evenSplit =
                bodySeconds / o.overheadFrames / std::min(subject.workers, o.cores);
            f.overSplit.push_back(perFrame - evenSplit);

            // Comes after the deliverable's run and not beside it: the plain copies are the same
            // body files, which a deliverable must not have loaded meanwhile.
            auto plainSeconds =
                measure::RunOnPlainThreads(subject.workers, source, o.overheadFrames, {}, problem);
            if (!plainSeconds) {
                std::printf("overhead: %s\n", problem.c_str());
                return false;
            }
            const double plainPerFrame = *plainSeconds / o.overheadFrames;
            f.plainPerFrame.push_back(plainPerFrame);
            f.overPlain.push_back(perFrame - plainPerFrame);

            // Without hits both medians would be 0 and the ratio 0 / 0, so such a run adds
            // nothing.
            if (!hits.empty()) {
                const double hit = measure::Summarize(hits).median;
                const double copy = measure::Summarize(copies).median;
                f.hit.push_back(hit);
                f.copy.push_back(copy);
                f.hitRatio.push_back(hit / copy);
                const double hotCopy = measure::Summarize(hotCopies).median;
                f.hotCopy.push_back(hotCopy);
                f.hotRatio.push_back(hit / hotCopy);
                // Not gathered over the rounds: the table shows the count of the last round that
                // had hits.
                f.hitsPerRun = static_cast<int>(hits.size());
            }
        }
    }

    std::printf("\nOverhead: %d x %d, %d timed frames, body workload 0, %d runs, %d cores\n",
                clip.Width, clip.Height, o.overheadFrames, o.repeat, o.cores);
    std::printf(
        "added over an even split = ms per frame - body-alone ms per frame / min(workers, "
        "cores);\nadded over plain threads = ms per frame - ms per frame of the same frames on "
        "that\nmany plain threads (as in the scaling section)\n\n");
    std::printf("%-11s %7s  %-24s %-24s %-24s %-24s %s\n", "subject", "workers", "ms per frame",
                "plain threads ms", "added over even split", "added over plain", "identical");
    for (size_t s = 0; s < subjects.size(); ++s) {
        const Figures& f = figures[s];
        const bool body = s == 0;
        std::printf("%-11s %7d  %-24s %-24s %-24s %-24s %s\n", subjects[s].label.c_str(),
                    subjects[s].workers, Spread("%.2f", InMs(f.perFrame)),
                    body ? "-" : Spread("%.2f", InMs(f.plainPerFrame)),
                    body ? "-" : Spread("%.2f", InMs(f.overSplit)),
                    body ? "-" : Spread("%.2f", InMs(f.overPlain)),
                    body ? "(reference)" : (f.identical ? "yes" : "NO"));
    }

    std::printf(
        "\nCache hits: each call served from the look-ahead window with no frame fetched,\n"
        "timed through the table's ProcessCallback with the host's own FrameProcInfo and\n"
        "buffers; copy: a bare memcpy of the same %u bytes (Height x LineBytes) from a block\n"
        "of committed pages into the same host buffer, right after each hit, once the block\n"
        "was written by another thread (as a worker writes the frame a hit copies); hot copy:\n"
        "the same copy once more, from the block this thread has just read; hit / copy =\n"
        "median hit / median copy of one run\n\n",
        static_cast<unsigned>(imageBytes));
    std::printf("%-11s %12s  %-22s %-22s %-22s %-22s %s\n", "subject", "hits per run", "hit ms",
                "copy ms", "hit / copy", "hot copy ms", "hit / hot copy");
    // Starts at 1, since the body alone has no window to serve a hit from.
    for (size_t s = 1; s < subjects.size(); ++s) {
        const Figures& f = figures[s];
        // Five Spread texts are alive in this one call, within the eight its ring holds. A subject
        // without hits prints zeros, which is what Summarize gives for an empty list.
        std::printf("%-11s %12d  %-22s %-22s %-22s %-22s %s\n", subjects[s].label.c_str(),
                    f.hitsPerRun, Spread("%.3f", InMs(f.hit)), Spread("%.3f", InMs(f.copy)),
                    Spread("%.3f", measure::Summarize(f.hitRatio)), Spread("%.3f", InMs(f.hotCopy)),
                    Spread("%.3f", measure::Summarize(f.hotRatio)));
    }
    std::printf("goal: hit / copy <= 1.1 (the hot copy is for comparison only)\n");
    // Success means that each module could be driven; differing output is told by the table's last
    // column, not by the result.
    return true;
}

}  // namespace bench
