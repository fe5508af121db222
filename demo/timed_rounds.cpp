/*
 * Times the subjects round by round and turns the times into ratios. In a round the first loop
 * runs the subjects on one shared source and keeps the first one's time and checksums as the
 * yardstick; the second loop times plain threads for the others against that same yardstick. Index
 * 0 must therefore be the body alone. A run that gives no result ends the whole measurement, and
 * what was gathered so far is returned.
 */
#include "demo/timed_rounds.h"

#include "bench/measure/plain_threads.h"
#include "bench/measure/warmed_run.h"
#include "demo/demo_body.h"

namespace demo {
namespace {

void Announce(Report& report, int round, int rounds, const std::string& what) {
    report.Progress("  round %d of %d: %-24s", round, rounds, what.c_str());
}

void Done(Report& report, double seconds, int32_t frames) {
    report.Progress(" %5.1f s, %5.1f frames/s\n", seconds, frames / seconds);
}

}  // namespace

Rounds RunRounds(const Settings& s, const std::vector<measure::Subject>& subjects, Report& report) {
    Rounds out;
    out.subjects.resize(subjects.size());
    standin::ClipFormat clip = s.clip;
    clip.FrameCount = measure::ClipFramesFor(s.frames);
    measure::PictureSource source(clip);
    const measure::BodySettings body = DemoBody(s.workload);

    for (int round = 1; round <= s.rounds; ++round) {
        std::vector<uint64_t> reference;
        double bodySeconds = 0;
        std::vector<double> seconds(subjects.size());
        for (size_t i = 0; i < subjects.size(); ++i) {
            Announce(report, round, s.rounds, subjects[i].label);
            auto run = measure::WarmedRun(subjects[i], source, s.frames, body, out.problem);
            if (!run) {
                // Ends the progress line that Announce left open. The vectors may now differ in
                // length between subjects, since later ones have no entry for this round.
                report.Progress("\n");
                return out;
            }
            Done(report, run->seconds, s.frames);
            SubjectRounds& r = out.subjects[i];
            seconds[i] = run->seconds;
            r.msPerFrame.push_back(run->seconds * 1000 / s.frames);
            r.framesPerSecond.push_back(s.frames / run->seconds);
            // Accumulated over the rounds: one bad round leaves the flag false for good.
            r.resultsOne = r.resultsOne && run->AllResults(1);
            if (i == 0) {
                reference = measure::ChecksumsOf(*run);
                bodySeconds = run->seconds;
            } else {
                r.checksumsMatch = r.checksumsMatch && measure::ChecksumsOf(*run) == reference;
            }
            // At index 0 bodySeconds was set just above, which gives 1. A body time of 10 s
            // against 4 s here gives 2.5.
            r.speedup.push_back(bodySeconds / run->seconds);
        }
        // The machine's own limit for each worker count, in the same round.
        for (size_t i = 1; i < subjects.size(); ++i) {
            const int n = subjects[i].workers;
            Announce(report, round, s.rounds, std::to_string(n) + " plain threads");
            auto plain = measure::RunOnPlainThreads(n, source, s.frames, body, out.problem);
            if (!plain) {
                report.Progress("\n");
                return out;
            }
            Done(report, *plain, s.frames);
            SubjectRounds& r = out.subjects[i];
            r.limit.push_back(bodySeconds / *plain);
            // Both back() values belong to this round, as the first loop has already pushed the
            // speedup. A speedup of 2.5 under a limit of 4 gives 0.625.
            r.ofLimit.push_back(r.speedup.back() / r.limit.back());
        }
    }
    return out;
}

}  // namespace demo
