/*
 * Compares how fast each deliverable plays the same frames with the body alone, and with plain
 * threads doing the same work. A repetition starts with the body, whose time and checksums the
 * rest of that repetition is judged by. A deliverable's run is followed at once by a plain-thread
 * run with the same worker count, so the two meet similar machine conditions. Ratios are formed
 * per repetition and summarized afterwards, which gives a spread for the ratios themselves.
 */
#include "bench/src/scaling.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/measure/plain_threads.h"
#include "bench/measure/subjects.h"
#include "bench/measure/warmed_run.h"

namespace bench {
namespace {

// One subject's figures, one entry per repetition. For the body only secondsPerFrame and
// resultsOne are kept up.
struct Figures {
    std::vector<double> secondsPerFrame;
    std::vector<double> speedup;
    std::vector<double> efficiency;
    std::vector<double> plainSpeedup;  // the same work on plain threads
    std::vector<double> ofPlain;       // speedup / plainSpeedup
    bool identical = true;
    bool resultsOne = true;
};

}  // namespace

bool RunScaling(const Options& o) {
    const std::vector<measure::Subject> subjects = measure::Subjects();
    standin::ClipFormat clip = o.clip;
    // Covers frame 0, the timed frames and the warm-up frames after them: 1 + 24 + 8 = 33 for 24
    // timed frames.
    clip.FrameCount = measure::ClipFramesFor(o.frames);
    measure::PictureSource source(clip);
    std::vector<Figures> figures(subjects.size());
    measure::BodySettings heavy;
    heavy.workload = o.workload;

    for (int rep = 1; rep <= o.repeat; ++rep) {
        std::vector<uint64_t> reference;
        double bodySeconds = 0;
        // Index 0 must stay the body alone: the later entries need its bodySeconds and reference.
        for (size_t s = 0; s < subjects.size(); ++s) {
            const measure::Subject& subject = subjects[s];
            std::fprintf(stderr, "scaling, run %d of %d: %s\n", rep, o.repeat,
                         subject.label.c_str());
            std::string problem;
            auto run = measure::WarmedRun(subject, source, o.frames, heavy, problem);
            if (!run) {
                std::printf("scaling: %s\n", problem.c_str());
                return false;
            }
            Figures& f = figures[s];
            f.secondsPerFrame.push_back(run->seconds / o.frames);
            // A result other than 1 in any repetition marks the subject for good.
            f.resultsOne = f.resultsOne && run->AllResults(1);
            if (s == 0) {
                reference = measure::ChecksumsOf(*run);
                bodySeconds = run->seconds;
                continue;
            }
            // Both ratios come from this run's own body-alone time.
            const double speedup = bodySeconds / run->seconds;
            f.speedup.push_back(speedup);
            // A speedup of 3.6 with 8 workers on 4 cores is an efficiency of 3.6 / 4 = 0.9, not
            // 3.6 / 8 = 0.45.
            f.efficiency.push_back(speedup / std::min(subject.workers, o.cores));
            f.identical = f.identical && measure::ChecksumsOf(*run) == reference;

            std::fprintf(stderr, "scaling, run %d of %d: %d plain threads\n", rep, o.repeat,
                         subject.workers);
            auto plainSeconds =
                measure::RunOnPlainThreads(subject.workers, source, o.frames, heavy, problem);
            if (!plainSeconds) {
                std::printf("scaling: %s\n", problem.c_str());
                return false;
            }
            f.plainSpeedup.push_back(bodySeconds / *plainSeconds);
            // The body's time cancels out here: the ratio equals plain-thread seconds / this run's
            // seconds, so above 1 the deliverable was faster.
            f.ofPlain.push_back(speedup / f.plainSpeedup.back());
        }
    }

    std::printf("\nScaling: %d x %d, %d timed frames, body workload %d, %d runs, %d cores\n",
                clip.Width, clip.Height, o.frames, o.workload, o.repeat, o.cores);
    std::printf("median (min..max) over the runs; efficiency = speedup / min(workers, cores)\n\n");
    std::printf("%-11s %7s  %-28s %-24s %-24s %s\n", "subject", "workers", "ms per frame",
                "speedup", "efficiency", "frames identical");
    for (size_t s = 0; s < subjects.size(); ++s) {
        const Figures& f = figures[s];
        // Scaled to milliseconds after summarizing, which gives the same as scaling each value
        // first since the factor is constant.
        measure::Summary perFrame = measure::Summarize(f.secondsPerFrame);
        perFrame.median *= 1000;
        perFrame.min *= 1000;
        perFrame.max *= 1000;
        const char* same = s == 0 ? "(reference)" : (f.identical ? "yes" : "NO");
        // The body is its own yardstick, so its speedup is a fixed 1 and its efficiency a dash.
        std::printf("%-11s %7d  %-28s %-24s %-24s %s%s\n", subjects[s].label.c_str(),
                    subjects[s].workers, Spread("%.1f", perFrame),
                    s == 0 ? "1" : Spread("%.2f", measure::Summarize(f.speedup)),
                    s == 0 ? "-" : Spread("%.3f", measure::Summarize(f.efficiency)), same,
                    f.resultsOne ? "" : ", a result was not 1");
    }
    std::printf(
        "\nThe machine's own scaling, for comparison: the same frames dealt round to N\n"
        "copies of the body, each driven alone on a plain thread, no Brennik between\n\n");
    std::printf("%-7s  %-24s %-24s %s\n", "threads", "speedup", "efficiency",
                "Brennik's speedup / this speedup");
    for (size_t s = 1; s < subjects.size(); ++s) {
        const Figures& f = figures[s];
        // Derived here from the stored speedups with the same min(workers, cores) divisor, so the
        // efficiencies of both tables compare directly.
        std::vector<double> plainEfficiency;
        for (double p : f.plainSpeedup) {
            plainEfficiency.push_back(p / std::min(subjects[s].workers, o.cores));
        }
        std::printf("%7d  %-24s %-24s %s\n", subjects[s].workers,
                    Spread("%.2f", measure::Summarize(f.plainSpeedup)),
                    Spread("%.3f", measure::Summarize(plainEfficiency)),
                    Spread("%.3f", measure::Summarize(f.ofPlain)));
    }
    std::printf(
        "goal: Brennik's speedup at least 0.95 of the plain threads' with 2, 3 and 4 workers,\n"
        "0.9 with 6 and 8, on a machine with at least as many cores\n");
    return true;
}

}  // namespace bench
