#include "bench/src/window_wait.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/measure/clip_options.h"
#include "bench/measure/clip_play.h"
#include "bench/measure/stopwatch.h"
#include "bench/measure/subjects.h"
#include "bench/src/window_rig.h"
#include "testbody/tarvex_controls.h"

namespace bench {
namespace {

// The host's window callback is the table's first further callback: of the
// seven, the one with a window procedure's shape, six words: the window, the
// message and its two parameters, then the host's handle and the table.
constexpr int WindowCallback = 1;
constexpr int WindowWords = 6;
static_assert(tarvex::AuxArgCounts[WindowCallback - 1] == WindowWords);

// What the host does after each processing call, once its window callback
// has returned: a share of B / N, where B is the body alone's median call in
// the same run and N the deliverable's WorkerCount.
struct HostWork {
    const char* title;
    double share;
};
constexpr HostWork HostWorks[] = {
    {"host idle between calls", 0.0},
    {"host busy for half of B / N after each call", 0.5},
};
constexpr int HostWorkCount = sizeof HostWorks / sizeof HostWorks[0];

struct WindowCall {
    double seconds = 0;
    bool bodysAnswer = false;  // the body's own answer, not the 1 for a missing callback
};

// A mouse move over the filter's window (the benchmark's host has no window:
// the body's callback only records it), timed with the performance counter.
WindowCall CallWindowCallback(const measure::ClipDriver& driver) {
    FilterTable* table = driver.Table();
    const uint32_t words[WindowWords] = {
        0, WM_MOUSEMOVE, 0, 0, driver.Format().HostHandle, reinterpret_cast<uint32_t>(table)};
    WindowCall call;
    const double start = measure::NowSeconds();
    const int32_t answer =
        table->AuxCallback1(words[0], words[1], words[2], words[3], words[4], words[5]);
    call.seconds = measure::NowSeconds() - start;
    call.bodysAnswer = answer == tarvex::AuxResult(WindowCallback, words, WindowWords);
    return call;
}

// One subject and host setting: each run's figures (milliseconds, but the ratio).
struct Cell {
    bool played = false;
    int calls = 0;  // window calls in a run
    std::vector<double> median;
    std::vector<double> p90;
    std::vector<double> longest;
    std::vector<double> b;           // the run's B
    std::vector<double> longestOfB;  // inside one run
    std::vector<double> perFrame;    // the play's wall time per timed frame

    void Add(const std::vector<double>& waitsMs, double bMs, double playMs) {
        played = true;
        calls = static_cast<int>(waitsMs.size());
        const measure::Summary waits = measure::Summarize(waitsMs);
        median.push_back(waits.median);
        p90.push_back(measure::Percentile(waitsMs, 90));
        longest.push_back(waits.max);
        b.push_back(bMs);
        longestOfB.push_back(waits.max / bMs);
        perFrame.push_back(playMs / std::max(calls, 1));
    }
};

struct Row {
    measure::Subject subject;
    int32_t clipFrames = 0;
    Cell cells[HostWorkCount];
    bool answered = true;    // every window call got the body's own answer
    bool resultsOne = true;  // every timed processing call returned 1
};

struct Play {
    measure::ClipRun run;
    std::vector<double> waitsMs;  // each window call's time
};

// Plays the clip from its start with `wait` of the host's work after each
// call, calling the window callback right after each timed call returns.
Play PlayWithWindowCalls(measure::ClipDriver& driver, Row& row, double wait) {
    Play play;
    play.waitsMs.reserve(static_cast<size_t>(row.clipFrames));
    play.run = measure::PlayFromStart(driver, row.clipFrames, wait, false,
                                      [&](measure::ClipDriver& d, const measure::CallResult&) {
                                          const WindowCall call = CallWindowCallback(d);
                                          play.waitsMs.push_back(call.seconds * 1000);
                                          row.answered = row.answered && call.bodysAnswer;
                                      });
    row.resultsOne = row.resultsOne && play.run.AllResults(1);
    return play;
}

std::unique_ptr<measure::ClipDriver> Load(const Row& row, measure::PictureSource& source,
                                          const measure::BodySettings& settings,
                                          std::string& problem) {
    auto driver = measure::LoadForPlays(row.subject, source, settings, problem);
    if (driver != nullptr && driver->Table()->AuxCallback1 == nullptr) {
        problem = row.subject.path + " has no window callback";
        driver.reset();
    }
    return driver;
}

// One run: the body alone (its B), then every deliverable with each host
// setting, one load each.
bool MeasureRun(const Options& o, const measure::BodySettings& settings,
                measure::PictureSource& longestSource, int rep, std::vector<Row>& rows,
                std::string& problem) {
    Row& alone = rows.front();
    std::fprintf(stderr, "window, run %d of %d: body alone, %d frames\n", rep, o.repeat,
                 alone.clipFrames);
    double bMs = 0;
    {
        auto driver = Load(alone, longestSource, settings, problem);
        if (!driver) {
            return false;
        }
        const Play play = PlayWithWindowCalls(*driver, alone, 0);
        std::vector<double> callMs;
        for (const measure::CallResult& c : play.run.calls) {
            callMs.push_back(c.seconds * 1000);
        }
        bMs = measure::Summarize(callMs).median;
        alone.cells[0].Add(play.waitsMs, bMs, play.run.seconds * 1000);
    }
    for (size_t r = 1; r < rows.size(); ++r) {
        Row& row = rows[r];
        std::fprintf(stderr, "window, run %d of %d: %s, %d frames\n", rep, o.repeat,
                     row.subject.label.c_str(), row.clipFrames);
        measure::PictureSource source(
            measure::ClipOfSize(o.clip.Width, o.clip.Height, row.clipFrames));
        auto driver = Load(row, source, settings, problem);
        if (!driver) {
            return false;
        }
        for (int h = 0; h < HostWorkCount; ++h) {
            const double wait = HostWorks[h].share * bMs / 1000 / row.subject.workers;
            const Play play = PlayWithWindowCalls(*driver, row, wait);
            row.cells[h].Add(play.waitsMs, bMs, play.run.seconds * 1000);
        }
    }
    return true;
}

void PrintTables(const Options& o, const std::vector<Row>& rows) {
    std::printf(
        "\nWindow callback waits, heavy body (the blur), workload %d: %d x %d, %d runs, %d cores\n",
        o.workload, o.clip.Width, o.clip.Height, o.repeat, o.cores);
    std::printf(
        "the host's window callback (the table's AuxCallback1; a mouse move) called right\n"
        "after each timed processing call returns, before the host's wait, and timed with\n"
        "QueryPerformanceCounter. It waits while the main body, which is also the first\n"
        "worker's, computes a frame ahead: right after a call, which may have handed that\n"
        "worker a frame, is where the frame has the most left to compute. Bodies:\n"
        "%s (the test body with the further callbacks) as tarvex.dll and every\n"
        "copy. Clips of %dN + 1 frames played from their start: frame 0 untimed, a window\n"
        "call after each of frames 1 .. %dN; calls: window calls in a run; median, 90th\n"
        "percentile (nearest rank) and longest of a run's calls; B = the body alone's median\n"
        "call in the run, longest / B inside one run; play ms per frame = the play's wall\n"
        "time / calls; each figure median (min..max) over the runs (the longest's max: the\n"
        "longest of all)\n",
        WindowBodyFile, o.windows, o.windows);
    for (int h = 0; h < HostWorkCount; ++h) {
        std::printf("\n%s\n", HostWorks[h].title);
        std::printf("%-11s %6s  %-23s  %-23s  %-23s  %-23s  %-18s  %s\n", "subject", "calls",
                    "median ms", "90th percentile ms", "longest ms", "B ms", "longest / B",
                    "play ms per frame");
        for (const Row& row : rows) {
            const Cell& c = row.cells[h];
            if (!c.played) {
                continue;
            }
            std::printf("%-11s %6d  %-23s  %-23s  %-23s  %-23s  %-18s  %s\n",
                        row.subject.label.c_str(), c.calls,
                        Spread("%.2f", measure::Summarize(c.median)),
                        Spread("%.2f", measure::Summarize(c.p90)),
                        Spread("%.2f", measure::Summarize(c.longest)),
                        Spread("%.2f", measure::Summarize(c.b)),
                        Spread("%.2f", measure::Summarize(c.longestOfB)),
                        Spread("%.2f", measure::Summarize(c.perFrame)));
        }
    }
    std::printf(
        "\nevery window call answered by the body itself (and every timed call's result 1):\n");
    for (const Row& row : rows) {
        std::printf("  %s: %s%s\n", row.subject.label.c_str(), row.answered ? "yes" : "NO",
                    row.resultsOne ? "" : " (a call did not return 1)");
    }
}

}  // namespace

bool RunWindowWait(const Options& o) {
    const std::vector<measure::Subject> subjects = measure::Subjects();
    measure::BodySettings settings;
    settings.workload = o.workload;

    // The folders live while the section runs; every module is freed first.
    std::vector<std::unique_ptr<WindowRig>> rigs;
    std::vector<Row> rows(1);
    rows[0].subject = WindowBodyAlone();
    int largest = 1;
    for (size_t s = 1; s < subjects.size(); ++s) {
        rigs.push_back(std::make_unique<WindowRig>(subjects[s]));
        if (!rigs.back()->Problem().empty()) {
            std::printf("window: %s\n", rigs.back()->Problem().c_str());
            return false;
        }
        Row row;
        row.subject = rigs.back()->Subject();
        row.clipFrames = o.windows * row.subject.workers + 1;
        rows.push_back(row);
        largest = std::max(largest, row.subject.workers);
    }
    // The body alone plays the longest clip: its first frames are the
    // shorter clips' (the test body does not see FrameCount here).
    rows[0].clipFrames = o.windows * largest + 1;
    measure::PictureSource longestSource(
        measure::ClipOfSize(o.clip.Width, o.clip.Height, rows[0].clipFrames));

    for (int rep = 1; rep <= o.repeat; ++rep) {
        std::string problem;
        if (!MeasureRun(o, settings, longestSource, rep, rows, problem)) {
            std::printf("window: %s\n", problem.c_str());
            return false;
        }
    }
    PrintTables(o, rows);
    return true;
}

}  // namespace bench
