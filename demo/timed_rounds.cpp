#include "demo/timed_rounds.h"

#include <cstdio>

#include "bench/measure/clip_play.h"
#include "bench/measure/plain_threads.h"
#include "bench/measure/warmed_run.h"
#include "demo/demo_body.h"

namespace demo {
namespace {

void Announce(Report& report, int round, int rounds, const std::string& what) {
    report.Progress("  round %d of %d: %-38s", round, rounds, what.c_str());
}

void Done(Report& report, double seconds, int32_t frames) {
    report.Progress(" %5.1f s, %5.1f frames/s\n", seconds, frames / seconds);
}

// "brennik-w2", or "brennik-w2, host busy 21.4 ms" with the host's wait.
std::string Labelled(const std::string& subject, double waitSeconds) {
    if (waitSeconds <= 0) {
        return subject;
    }
    char wait[48];
    std::snprintf(wait, sizeof wait, ", host busy %#.3g ms", waitSeconds * 1000);
    return subject + wait;
}

double CallsSeconds(const measure::ClipRun& run) {
    double sum = 0;
    for (const measure::CallResult& c : run.calls) {
        sum += c.seconds;
    }
    return sum;
}

void Record(HostWorkRounds& r, double waitSeconds, double seconds, int32_t frames, double speedup) {
    r.waitMs.push_back(waitSeconds * 1000);
    r.msPerFrame.push_back(seconds * 1000 / frames);
    r.framesPerSecond.push_back(frames / seconds);
    r.speedup.push_back(speedup);
}

}  // namespace

Rounds RunRounds(const Settings& s, const std::vector<measure::Subject>& subjects, Report& report) {
    Rounds out;
    out.subjects.resize(subjects.size());
    for (SubjectRounds& r : out.subjects) {
        r.byHostWork.resize(s.hostWork.size());
    }
    // Frame 0, untimed, then the timed frames to the clip's end, as a host
    // plays a clip from its start: the clip's last frames are part of it.
    standin::ClipFormat clip = s.clip;
    clip.FrameCount = measure::FirstTimedFrame + s.frames;
    measure::PictureSource source(clip);
    const measure::BodySettings body = DemoBody(s.workload);

    for (int round = 1; round <= s.rounds; ++round) {
        // The body alone, with the host idle: the time of its calls, without
        // the checksums the host takes between them. With the host's waits,
        // a lone body overlaps nothing: its time is its calls' plus the waits.
        Announce(report, round, s.rounds, subjects[0].label);
        measure::ClipRun bodyRun;
        {
            auto driver = measure::LoadForPlays(subjects[0], source, body, out.problem);
            if (!driver) {
                report.Progress("\n");
                return out;
            }
            bodyRun = measure::PlayFromStart(*driver, clip.FrameCount, 0, true);
        }
        const double bodySeconds = CallsSeconds(bodyRun);
        Done(report, bodySeconds, s.frames);
        out.subjects[0].resultsOne = out.subjects[0].resultsOne && bodyRun.AllResults(1);
        Record(out.subjects[0].byHostWork[0], 0, bodySeconds, s.frames, 1);
        const std::vector<uint64_t> reference = measure::ChecksumsOf(bodyRun);
        const double perFrame = bodySeconds / s.frames;  // B
        auto waitOf = [&](size_t subject, size_t h) {
            return s.hostWork[h].share * perFrame / subjects[subject].workers;
        };
        auto bodyWith = [&](double wait) { return bodySeconds + s.frames * wait; };

        // seconds[i][h]: deliverable i with the host's setting h, this round.
        std::vector<std::vector<double>> seconds(subjects.size(),
                                                 std::vector<double>(s.hostWork.size()));
        for (size_t i = 1; i < subjects.size(); ++i) {
            SubjectRounds& r = out.subjects[i];
            auto driver = measure::LoadForPlays(subjects[i], source, body, out.problem);
            if (!driver) {
                return out;
            }
            for (size_t h = 0; h < s.hostWork.size(); ++h) {
                const double wait = waitOf(i, h);
                Announce(report, round, s.rounds, Labelled(subjects[i].label, wait));
                const measure::ClipRun run =
                    measure::PlayFromStart(*driver, clip.FrameCount, wait, false);
                Done(report, run.seconds, s.frames);
                r.resultsOne = r.resultsOne && run.AllResults(1);
                seconds[i][h] = run.seconds;
                Record(r.byHostWork[h], wait, run.seconds, s.frames, bodyWith(wait) / run.seconds);
            }
            if (round == 1) {
                // Plays of their own whose outputs are compared, untimed: a
                // host that checksums its frames between the timed calls
                // would hand Brennik time that no figure counts.
                Announce(report, round, s.rounds, subjects[i].label + ", checked plays");
                bool equal = true;
                for (size_t h = 0; h < s.hostWork.size(); ++h) {
                    const measure::ClipRun run =
                        measure::PlayFromStart(*driver, clip.FrameCount, waitOf(i, h), true);
                    equal = equal && measure::ChecksumsOf(run) == reference;
                    r.resultsOne = r.resultsOne && run.AllResults(1);
                }
                r.checksumsMatch = equal;
                report.Progress(" %s\n", equal ? "checksums equal the body alone's"
                                               : "CHECKSUMS DIFFER FROM THE BODY ALONE'S");
            }
        }
        // The machine's own limit for each worker count, in the same round,
        // with the same waits on a thread of the host's own.
        for (size_t i = 1; i < subjects.size(); ++i) {
            const int n = subjects[i].workers;
            measure::PlainThreads threads(n, source, body);
            if (!threads.Problem().empty()) {
                out.problem = threads.Problem();
                return out;
            }
            for (size_t h = 0; h < s.hostWork.size(); ++h) {
                const double wait = waitOf(i, h);
                Announce(report, round, s.rounds,
                         Labelled(std::to_string(n) + " plain threads", wait));
                const double plain = threads.Play(measure::FirstTimedFrame, s.frames, wait);
                Done(report, plain, s.frames);
                HostWorkRounds& r = out.subjects[i].byHostWork[h];
                r.limit.push_back(bodyWith(wait) / plain);
                r.ofLimit.push_back(plain / seconds[i][h]);
            }
        }
    }
    return out;
}

}  // namespace demo
