#include "bench/src/scaling.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/measure/clip_options.h"
#include "bench/measure/clip_play.h"
#include "bench/measure/plain_threads.h"
#include "bench/measure/subjects.h"

namespace bench {
namespace {

// What the host does after each processing call: a share of B / N, where B
// is the body alone's median call in the same round and N the deliverable's
// WorkerCount; with the goals for Brennik's speedup / the limit's (0: the
// figure is reported, with no goal).
struct HostWork {
    const char* title;
    double share;
    double heavyGoal;
    double lightGoal;
};
constexpr HostWork HostWorks[] = {
    {"host idle between calls", 0.0, 0.95, 0.95},
    {"host busy for half of B / N after each call", 0.5, 0.9, 0.85},
    {"host busy for all of B / N after each call", 1.0, 0, 0},
};
constexpr int HostWorkCount = sizeof HostWorks / sizeof HostWorks[0];

struct Body {
    const char* section;  // as --only names it
    const char* name;
    bool light;
};

// One deliverable, one clip length, one host setting: a figure per round.
struct Cell {
    std::vector<double> wait;     // the host's busy wait after each call, seconds
    std::vector<double> speedup;  // over the body alone with the same waits
    std::vector<double> limit;    // the plain threads' speedup over the same
    std::vector<double> ofLimit;  // speedup / limit
};

struct Row {
    const measure::Subject* subject = nullptr;
    int32_t clipFrames = 0;
    Cell cells[HostWorkCount];
    bool identical = true;
    bool resultsOne = true;
};

// The clips of a WorkerCount: whole windows and one frame more, so that the
// timed frames 1 .. windows x N are whole windows of N; and whole windows,
// whose last N - 1 frames come after the last whole window.
std::vector<int32_t> ClipLengths(const Options& o, int workers) {
    return {o.windows * workers + 1, o.windows * workers};
}

measure::Summary InMs(const std::vector<double>& seconds) {
    std::vector<double> ms;
    for (double s : seconds) {
        ms.push_back(s * 1000);
    }
    return measure::Summarize(ms);
}

double Sum(const std::vector<measure::CallResult>& calls, size_t count) {
    double sum = 0;
    for (size_t i = 0; i < count && i < calls.size(); ++i) {
        sum += calls[i].seconds;
    }
    return sum;
}

// One round through one deliverable and one clip: Brennik's plays, then the
// plain threads' (the two must not be loaded at once: they load the same
// files); the body alone's time for the same frames comes from its calls of
// this round. Appends a figure to each cell of the row.
bool MeasureRow(const Options& o, const measure::BodySettings& settings,
                const std::vector<measure::CallResult>& bodyCalls, double bodyMedian, bool check,
                Row& row, std::string& problem) {
    const int n = row.subject->workers;
    measure::PictureSource source(measure::ClipOfSize(o.clip.Width, o.clip.Height, row.clipFrames));
    const size_t timed = static_cast<size_t>(row.clipFrames - 1);
    double waits[HostWorkCount];
    double brennik[HostWorkCount];
    double plain[HostWorkCount];
    for (int h = 0; h < HostWorkCount; ++h) {
        waits[h] = HostWorks[h].share * bodyMedian / n;
    }
    {
        auto driver = measure::LoadForPlays(*row.subject, source, settings, problem);
        if (!driver) {
            return false;
        }
        for (int h = 0; h < HostWorkCount; ++h) {
            const measure::ClipRun run =
                measure::PlayFromStart(*driver, row.clipFrames, waits[h], false);
            brennik[h] = run.seconds;
            row.resultsOne = row.resultsOne && run.AllResults(1);
        }
        if (check) {
            // A play of its own whose outputs are compared, untimed: a host
            // that checksums its frames between the timed calls would hand
            // Brennik time that no figure counts.
            const measure::ClipRun run = measure::PlayFromStart(*driver, row.clipFrames, 0, true);
            for (size_t i = 0; i < timed; ++i) {
                row.identical = row.identical && i < run.calls.size() &&
                                run.calls[i].checksum == bodyCalls[i].checksum &&
                                run.calls[i].result == bodyCalls[i].result;
            }
        }
    }
    {
        measure::PlainThreads threads(n, source, settings);
        if (!threads.Problem().empty()) {
            problem = threads.Problem();
            return false;
        }
        for (int h = 0; h < HostWorkCount; ++h) {
            plain[h] = threads.Play(1, row.clipFrames - 1, waits[h]);
        }
    }
    // The body alone with the same waits: a wait after a lone body's call
    // overlaps nothing, so its time is its calls' plus the waits.
    const double bodyCallsSeconds = Sum(bodyCalls, timed);
    for (int h = 0; h < HostWorkCount; ++h) {
        const double body = bodyCallsSeconds + static_cast<double>(timed) * waits[h];
        Cell& c = row.cells[h];
        c.wait.push_back(waits[h]);
        c.speedup.push_back(body / brennik[h]);
        c.limit.push_back(body / plain[h]);
        c.ofLimit.push_back(plain[h] / brennik[h]);
    }
    return true;
}

void PrintTables(const Options& o, const Body& body, int32_t workload,
                 const std::vector<double>& bodyMedians, const std::vector<Row>& rows) {
    std::printf("\nScaling, %s, workload %d: %d x %d, %d rounds, %d cores\n", body.name, workload,
                o.clip.Width, o.clip.Height, o.scalingRepeat, o.cores);
    std::printf(
        "B = the body alone's median call in each round: %s ms\n"
        "clips of %dN + 1 and %dN frames played from their start: frame 0 untimed (a jump back\n"
        "after the warm-up, which a deliverable runs alone), frames 1 .. FrameCount - 1 timed,\n"
        "each call followed by the host's busy wait; Brennik's time: the wall time of the\n"
        "calls and waits; the body alone's: its calls plus the same waits; limit: the same\n"
        "frames dealt round to N body copies on N plain threads, with a thread of the host's\n"
        "doing the same waits, each once its frame is done; speedup / limit = the limit's\n"
        "time / Brennik's in one round; median (min..max) over the rounds\n",
        Spread("%.1f", InMs(bodyMedians)), o.windows, o.windows);
    for (int h = 0; h < HostWorkCount; ++h) {
        const HostWork& work = HostWorks[h];
        const double goal = body.light ? work.lightGoal : work.heavyGoal;
        if (goal > 0) {
            std::printf("\n%s; goal: speedup / limit at least %.2f\n", work.title, goal);
        } else {
            std::printf("\n%s; reported only, no goal\n", work.title);
        }
        std::printf("%-11s %6s  %-20s %-20s %-20s %-22s %s\n", "subject", "frames", "host wait ms",
                    "speedup", "limit", "speedup / limit", "goal");
        for (const Row& row : rows) {
            const Cell& c = row.cells[h];
            const measure::Summary ratio = measure::Summarize(c.ofLimit);
            const char* met = goal <= 0 ? "-" : ratio.median >= goal ? "met" : "NOT MET";
            std::printf("%-11s %6d  %-20s %-20s %-20s %-22s %s\n", row.subject->label.c_str(),
                        row.clipFrames, h == 0 ? "0" : Spread("%.2f", InMs(c.wait)),
                        Spread("%.2f", measure::Summarize(c.speedup)),
                        Spread("%.2f", measure::Summarize(c.limit)), Spread("%.3f", ratio), met);
        }
    }
    std::printf(
        "\nframes identical to the body alone's, every output of a play of each clip of its\n"
        "own in the first round (and every timed call's result 1):\n");
    for (size_t r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        const bool first = r == 0 || rows[r - 1].subject != row.subject;
        const bool last = r + 1 == rows.size() || rows[r + 1].subject != row.subject;
        std::printf("%s%d frames %s%s%s", first ? ("  " + row.subject->label + ": ").c_str() : "",
                    row.clipFrames, row.identical ? "yes" : "NO",
                    row.resultsOne ? "" : " (a call did not return 1)", last ? "\n" : ", ");
    }
}

bool RunScalingOf(const Options& o, const Body& body) {
    const std::vector<measure::Subject> subjects = measure::Subjects();
    measure::BodySettings settings;
    settings.light = body.light;
    settings.workload = body.light ? o.lightWorkload : o.workload;

    std::vector<Row> rows;
    int largest = 1;
    for (size_t s = 1; s < subjects.size(); ++s) {
        for (int32_t frames : ClipLengths(o, subjects[s].workers)) {
            Row row;
            row.subject = &subjects[s];
            row.clipFrames = frames;
            rows.push_back(row);
        }
        largest = std::max(largest, subjects[s].workers);
    }
    // The body alone plays the longest clip; the shorter ones are its first
    // frames. The test body does not see FrameCount in this setting, so its
    // frames are the same in a shorter clip.
    const int32_t longest = ClipLengths(o, largest).front();
    measure::PictureSource longestSource(measure::ClipOfSize(o.clip.Width, o.clip.Height, longest));
    std::vector<double> bodyMedians;

    for (int rep = 1; rep <= o.scalingRepeat; ++rep) {
        std::fprintf(stderr, "%s, round %d of %d: body alone, %d frames\n", body.section, rep,
                     o.scalingRepeat, longest);
        std::string problem;
        std::vector<measure::CallResult> bodyCalls;
        {
            auto driver = measure::LoadForPlays(subjects[0], longestSource, settings, problem);
            if (!driver) {
                std::printf("%s: %s\n", body.section, problem.c_str());
                return false;
            }
            bodyCalls = measure::PlayFromStart(*driver, longest, 0, true).calls;
        }
        std::vector<double> callSeconds;
        for (const measure::CallResult& c : bodyCalls) {
            callSeconds.push_back(c.seconds);
        }
        const double median = measure::Summarize(callSeconds).median;
        bodyMedians.push_back(median);
        for (Row& row : rows) {
            std::fprintf(stderr, "%s, round %d of %d: %s and %d plain threads, %d frames\n",
                         body.section, rep, o.scalingRepeat, row.subject->label.c_str(),
                         row.subject->workers, row.clipFrames);
            if (!MeasureRow(o, settings, bodyCalls, median, rep == 1, row, problem)) {
                std::printf("%s: %s\n", body.section, problem.c_str());
                return false;
            }
        }
    }
    PrintTables(o, body, settings.workload, bodyMedians, rows);
    return true;
}

}  // namespace

bool RunScaling(const Options& o) {
    return RunScalingOf(o, {"scaling", "heavy body (the blur)", false});
}

bool RunLightScaling(const Options& o) {
    return RunScalingOf(o, {"light-scaling", "light body (the light filter)", true});
}

}  // namespace bench
