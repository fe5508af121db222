// brennik_bench: the same frames through the test body alone and through each
// deliverable in the stand-in host, for scaling, overhead and memory.
// --help lists the options with their defaults.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/measure/machine.h"
#include "bench/measure/option_table.h"
#include "bench/measure/steal_time.h"
#include "bench/measure/stopwatch.h"
#include "bench/measure/workload_cost.h"
#include "bench/src/bench_options.h"
#include "bench/src/memory.h"
#include "bench/src/overhead.h"
#include "bench/src/scaling.h"
#include "bench/src/scrubbing.h"
#include "bench/src/window_wait.h"

namespace {

// Binds each option to what it fills. The entries hold the addresses of o's members and of only,
// so both must outlive the returned table. A null holds the place of a target that does not apply:
// --size skips the number and gives the clip, --only skips both and gives the text.
std::vector<measure::Option> OptionsOf(bench::Options& o, std::string& only) {
    return {
        {"--workload", "W", "the heavy body's workload (scaling, scrubbing and window)",
         &o.workload},
        {"--light-workload", "W", "the light body's workload (light-scaling)", &o.lightWorkload},
        {"--windows", "K",
         "scaling clips of K x N + 1 and K x N frames for N workers (window: K x N + 1)",
         &o.windows},
        {"--scaling-repeat", "R", "rounds of each scaling section", &o.scalingRepeat},
        {"--overhead-frames", "N",
         "timed frames per run of the overhead section (workload 0), calls of scrubbing",
         &o.overheadFrames},
        {"--repeat", "R", "runs of the scrubbing, overhead, memory and window sections", &o.repeat},
        {"--size", "WxH", "frame size", nullptr, &o.clip},
        {"--only", "SECTION",
         "one section: scaling, light-scaling, scrubbing, overhead, memory or window", nullptr,
         nullptr, &only},
    };
}

// What a body costs per frame here and now, measured on the body alone.
void PrintBodyCost(const char* which, const standin::ClipFormat& clip, bool light, int workload) {
    std::string problem;
    const auto cost = measure::MeasureWorkloadCost(clip, light, problem);
    // A body that cannot be driven costs only its own lines; the rest of the help still prints.
    if (!cost) {
        std::printf("  %s: the cost could not be measured: %s\n", which, problem.c_str());
        return;
    }
    std::printf(
        "  %s, measured just now on the body alone, %d x %d: workload 0 takes\n"
        "    %.1f ms per frame, each unit adds %.1f ms; workload %d comes to about %.1f ms\n",
        which, clip.Width, clip.Height, cost->msAtZero, cost->msPerUnit, workload,
        cost->MsAt(workload));
}

// The last two entries are measured, not stored: each drives the body at workload 0 and at a
// heavier one before it can print.
void Help(const bench::Options& o, const std::vector<measure::Option>& options) {
    std::printf(
        "usage: tools/bench.sh [OPTION...]\n"
        "Measures, on the same frames, the speedup of each deliverable over the test body\n"
        "alone against N body copies on N plain threads without Brennik, with a host that\n"
        "does nothing between its calls and one busy for half and for all of B / N after\n"
        "each call (B: the body alone's median call, N: WorkerCount), on clips of K x N + 1\n"
        "and K x N frames played from their start, for a heavy body (scaling) and a light\n"
        "one (light-scaling); scrubbing against the body alone (scrubbing); the cost Brennik\n"
        "adds per frame and per cache hit (overhead), the memory it commits (memory) and\n"
        "how long the host's window callback waits when the host calls it right after each\n"
        "processing call while the workers compute ahead (window).\n"
        "Every figure is the median of its runs with their range. The body's workload:\n"
        "extra dependent rounds per byte of every frame; the cost grows linearly with it.\n"
        "The heavy body blurs each row and mixes every byte; the light body mixes each byte\n"
        "as it is, without the blur (the test body's light filter).\n\n");
    measure::PrintOptions(stdout, options);
    std::printf("  %-22s %s\n\nThe two bodies here:\n", "--help", "this text");
    PrintBodyCost("heavy body (the blur)", o.clip, false, o.workload);
    PrintBodyCost("light body (the light filter)", o.clip, true, o.lightWorkload);
}

// The sections in the order they run; --only names one of them.
struct Section {
    const char* name;
    // False ends the measuring: main passes over the sections after it and exits with 1.
    bool (*run)(const bench::Options&);
};
// IsSection and main's loop both read this table, so a new row runs and is accepted by --only at
// once. The option's description, the help text and main's error message spell the names out by
// hand and need the same change.
const Section Sections[] = {
    {"scaling", bench::RunScaling},     {"light-scaling", bench::RunLightScaling},
    {"scrubbing", bench::RunScrubbing}, {"overhead", bench::RunOverhead},
    {"memory", bench::RunMemory},       {"window", bench::RunWindowWait}};

bool IsSection(const std::string& name) {
    for (const Section& section : Sections) {
        if (name == section.name) {
            return true;
        }
    }
    return false;
}

// Runs one section and says how much of the machine's time its host took
// away meanwhile, where Linux counts it.
bool RunSection(const Section& section, const bench::Options& o) {
    // This reading and the one after the section bracket it. If the busy time grew by 2000 ticks
    // and the steal by 50 between them, 2.5 % is printed; where the counters cannot be read, the
    // line is left out.
    const auto before = measure::ReadProcessorTimes();
    const measure::Stopwatch took;
    const bool ok = section.run(o);
    std::printf("the %s section took %.1f min\n", section.name, took.Seconds() / 60);
    if (const auto steal = measure::StealPercent(before, measure::ReadProcessorTimes())) {
        std::printf(
            "steal while the %s section ran: %.1f %% of the processors' busy time went to\n"
            "other machines on this virtual machine's host (Linux's /proc/stat)\n",
            section.name, *steal);
    }
    // Flushed after each section, so that output going to a file shows the finished tables while
    // the next section is still running.
    std::fflush(stdout);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    // Plain line ends, also when the output goes to a file or a pipe.
    _setmode(_fileno(stdout), _O_BINARY);
    bench::Options o;
    std::string only;
    const std::vector<measure::Option> options = OptionsOf(o, only);
    // Stays -1 in an ordinary run; a subject number from 0 up turns this process into a child of
    // the memory section.
    int child = -1;
    const char* childReport = nullptr;
    std::string error;
    // The first error ends the loop, so the message is about the first argument that could not be
    // used.
    for (int i = 1; i < argc && error.empty(); ++i) {
        if (measure::IsHelp(argv[i])) {
            // The options before it stand: help shows the defaults they give.
            Help(o, options);
            return 0;
        }
        if (measure::ReadOption(argc, argv, i, options, error)) {
            continue;
        }
        // Needs two values after it, the subject number and the report path; with fewer it ends up
        // as an unknown option.
        if (std::strcmp(argv[i], "--memory-child") == 0 && i + 2 < argc) {
            // Internal: the memory section's child processes.
            child = std::atoi(argv[i + 1]);
            childReport = argv[i + 2];
            i += 2;
        } else {
            error = std::string("unknown option ") + argv[i];
        }
    }
    // With no runs there would be no median to print, and with no timed frames the time per frame
    // would be a division by zero.
    if (error.empty() &&
        (o.windows < 1 || o.scalingRepeat < 1 || o.overheadFrames < 1 || o.repeat < 1)) {
        error = "--windows, --scaling-repeat, --overhead-frames and --repeat need at least 1";
    }
    // An empty name means every section. A misspelt one would match nothing in the loop below, and
    // the run would end with exit code 0 without having measured anything.
    if (error.empty() && !only.empty() && !IsSection(only)) {
        error = "--only needs scaling, light-scaling, scrubbing, overhead, memory or window";
    }
    if (!error.empty()) {
        std::fprintf(stderr, "brennik_bench: %s (--help lists the options)\n", error.c_str());
        // Exit code 2 stands for arguments that cannot be used, 1 for a section that failed.
        return 2;
    }
    // Not an option but a property of the machine; the overhead section divides by no more than
    // this many cores. It is set before the branch to the child, so both kinds of process have it.
    o.cores = measure::CoreCount();
    // The child leaves before the lines below are printed; its figures go into the report file,
    // and the introduction belongs in the parent's output just once.
    if (child >= 0) {
        return bench::MemoryChild(o, child, childReport);
    }

    const std::string wine = measure::WineVersion();
    std::printf("brennik_bench: %d logical processors (GetSystemInfo)%s%s\n", o.cores,
                wine.empty() ? "" : ", Wine ", wine.c_str());
    std::printf(
        "frames: a %d x %d test card served by the host's frame service; the scaling and\n"
        "window sections play whole clips from their start, the others load the module,\n"
        "process %d frames after the timed ones to warm up and frame 0 (a jump back, which a\n"
        "deliverable runs alone), then time frames 1.. in order; a call's time is the\n"
        "processing call's, and for the body alone the host's copy of the source into Image\n"
        "as well; outputs compared by checksum (but in the window section, which times\n"
        "the window callback)\n",
        o.clip.Width, o.clip.Height, bench::WarmupFrames);
    // The sections write their progress to stderr, so without this flush the introduction could
    // show up after it.
    std::fflush(stdout);
    const measure::Stopwatch took;
    bool ok = true;
    for (const Section& section : Sections) {
        // Once a section has failed, ok stays false and the remaining ones are passed over, but
        // the total time is still printed.
        if (ok && (only.empty() || only == section.name)) {
            ok = RunSection(section, o);
        }
    }
    std::printf("\nthe run took %.1f min\n", took.Seconds() / 60);
    return ok ? 0 : 1;
}
