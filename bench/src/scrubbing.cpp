/*
 * Times calls to far-apart frames through every subject after the first against subject 0, the
 * body alone. Each run builds a fresh pair of drivers per subject, sends both the same frames and
 * gathers ratios, times and an identity flag in that subject's Figures. A run's ratios shrink to
 * one median, and the table is printed once all runs are done. Progress goes to stderr, the table
 * and a driver's problem to stdout.
 */
#include "bench/src/scrubbing.h"

#include <cstdio>
#include <vector>

#include "bench/measure/clip_driver.h"
#include "bench/measure/picture_source.h"
#include "bench/measure/subjects.h"

namespace bench {
namespace {

// Calls are this many frames apart: more than any deliverable's WorkerCount,
// so no call follows the one before it the way playback does.
constexpr int32_t JumpFrames = 11;
// Calls made before the timed ones, on both modules, to warm them up.
constexpr int32_t WarmupCalls = 2;

// One per subject, under the same index. Entry 0 stays empty, since the body's own times go to
// bodyMs.
struct Figures {
    std::vector<double> ratio;  // per run: the median of the per-call ratios
    std::vector<double> msPerCall;
    bool identical = true;
};

}  // namespace

bool RunScrubbing(const Options& o) {
    const std::vector<measure::Subject> subjects = measure::Subjects();
    const int32_t calls = o.overheadFrames;
    standin::ClipFormat clip = o.clip;
    // Room for the last frame asked for: with 10 timed calls the clip has 12 * 11 + 1 = 133
    // frames, and the last call asks for frame 11 * 11 = 121.
    clip.FrameCount = (calls + WarmupCalls) * JumpFrames + 1;
    measure::PictureSource source(clip);
    measure::BodySettings heavy;
    heavy.workload = o.workload;
    std::vector<Figures> figures(subjects.size());
    std::vector<double> bodyMs;

    for (int rep = 1; rep <= o.repeat; ++rep) {
        for (size_t s = 1; s < subjects.size(); ++s) {
            std::fprintf(stderr, "scrubbing, run %d of %d: %s against the body alone\n", rep,
                         o.repeat, subjects[s].label.c_str());
            measure::ClipDriver body(subjects[0], source, heavy);
            measure::ClipDriver plugin(subjects[s], source, heavy);
            // A problem in either driver ends the whole measurement before the table, and figures
            // gathered so far are dropped.
            for (const measure::ClipDriver* d : {&body, &plugin}) {
                if (!d->Problem().empty()) {
                    std::printf("scrubbing: %s\n", d->Problem().c_str());
                    return false;
                }
            }
            std::vector<double> ratios;
            for (int32_t i = 0; i < WarmupCalls + calls; ++i) {
                const int32_t frame = i * JumpFrames;
                // Which goes first alternates, so that neither always finds
                // the caches warm from the other.
                const bool bodyFirst = i % 2 == 0;
                measure::CallResult b;
                measure::CallResult p;
                if (bodyFirst) {
                    b = body.Process(frame);
                    p = plugin.Process(frame);
                } else {
                    p = plugin.Process(frame);
                    b = body.Process(frame);
                }
                if (i < WarmupCalls) {
                    continue;
                }
                // Sticky: one differing checksum or result in any timed call of any run leaves the
                // subject at NO.
                figures[s].identical =
                    figures[s].identical && p.checksum == b.checksum && p.result == b.result;
                // Both times are for the same frame, so a frame that is slow for both cancels out:
                // 12 ms against 10 ms gives 1.2.
                ratios.push_back(p.seconds / b.seconds);
                figures[s].msPerCall.push_back(p.seconds * 1000);
                // Shared by all pairings: 4 deliverables, 3 runs and 100 calls leave 1200 body
                // times here.
                bodyMs.push_back(b.seconds * 1000);
            }
            // One value per run, so the printed min..max shows how runs differ, not single calls.
            figures[s].ratio.push_back(measure::Summarize(ratios).median);
        }
    }

    std::printf(
        "\nScrubbing: %d x %d, calls %d frames apart, %d timed calls per run, body "
        "workload %d, %d runs\n",
        clip.Width, clip.Height, JumpFrames, calls, o.workload, o.repeat);
    std::printf(
        "time per call against the body alone's, the two interleaved call by call: the\n"
        "median of each run's per-call ratios, then median (min..max) over the runs\n\n");
    std::printf("%-11s %-28s %-24s %s\n", "subject", "ms per call", "against the body alone",
                "frames identical");
    std::printf("%-11s %-28s %-24s %s\n", subjects[0].label.c_str(),
                Spread("%.1f", measure::Summarize(bodyMs)), "1", "(reference)");
    for (size_t s = 1; s < subjects.size(); ++s) {
        const Figures& f = figures[s];
        std::printf("%-11s %-28s %-24s %s\n", subjects[s].label.c_str(),
                    Spread("%.1f", measure::Summarize(f.msPerCall)),
                    Spread("%.3f", measure::Summarize(f.ratio)), f.identical ? "yes" : "NO");
    }
    std::printf("goal: at most 1.05 of the body alone with every deliverable\n");
    return true;
}

}  // namespace bench
