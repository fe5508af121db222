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
#include "bench/measure/workload_cost.h"
#include "bench/src/bench_options.h"
#include "bench/src/memory.h"
#include "bench/src/overhead.h"
#include "bench/src/scaling.h"
#include "bench/src/scrubbing.h"

namespace {

// Each entry points straight into o or only, so reading an option writes its value there. Both
// objects must outlive the returned table. Which pointer is set tells the kind of value: a number,
// a frame size or a string.
std::vector<measure::Option> OptionsOf(bench::Options& o, std::string& only) {
    return {
        {"--frames", "N", "timed frames per run of the scaling section", &o.frames},
        {"--workload", "W", "test body workload of the scaling section", &o.workload},
        {"--overhead-frames", "N", "timed frames per run of the overhead section (workload 0)",
         &o.overheadFrames},
        {"--repeat", "R", "runs of each section; every figure is their median and range",
         &o.repeat},
        {"--size", "WxH", "frame size", nullptr, &o.clip},
        {"--only", "SECTION", "one section: scaling, scrubbing, overhead or memory", nullptr,
         nullptr, &only},
    };
}

// Prints the option table and then times the body, so asking for help loads the module and takes a
// moment.
void Help(const bench::Options& o, const std::vector<measure::Option>& options) {
    std::printf(
        "usage: tools/bench.sh [OPTION...]\n"
        "Measures, on the same frames, the speedup of each deliverable over the test body\n"
        "alone beside N plain threads running N body copies without Brennik (scaling), the\n"
        "cost Brennik adds per frame and per cache hit (overhead) and the memory it commits\n"
        "(memory). The body's workload: extra dependent rounds per byte of every frame;\n"
        "the cost grows linearly with it.\n\n");
    measure::PrintOptions(stdout, options);
    std::printf("  %-22s %s\n\nThe workload here:\n", "--help", "this text");
    // Uses o as read so far: a --size or --workload given before --help changes the figures shown.
    measure::PrintWorkloadCost(stdout, o.clip, o.workload);
}

// The sections in the order they run; --only names one of them.
struct Section {
    const char* name;
    // Returns false when the section could not be completed; main then skips the rest.
    bool (*run)(const bench::Options&);
};
// main walks this table in order and IsSection checks names against it, so a new section needs a
// row here as well as its name in the --only texts.
const Section Sections[] = {{"scaling", bench::RunScaling},
                            {"scrubbing", bench::RunScrubbing},
                            {"overhead", bench::RunOverhead},
                            {"memory", bench::RunMemory}};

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
    // Read directly before and after the run so that the difference covers this section alone;
    // without a percentage nothing is printed.
    const auto before = measure::ReadProcessorTimes();
    const bool ok = section.run(o);
    if (const auto steal = measure::StealPercent(before, measure::ReadProcessorTimes())) {
        std::printf(
            "steal while the %s section ran: %.1f %% of the processors' busy time went to\n"
            "other machines on this virtual machine's host (Linux's /proc/stat)\n",
            section.name, *steal);
    }
    // Hands over a finished section's table at once when stdout is a file or pipe, before the next
    // long section starts.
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
    // Stays -1 in a normal run; a subject number from 0 up makes this process a memory child.
    int child = -1;
    const char* childReport = nullptr;
    std::string error;
    // The first error ends the loop, so the message names the earliest problem.
    for (int i = 1; i < argc && error.empty(); ++i) {
        if (measure::IsHelp(argv[i])) {
            // The options before it stand: help shows the defaults they give.
            Help(o, options);
            return 0;
        }
        if (measure::ReadOption(argc, argv, i, options, error)) {
            continue;
        }
        // Needs two more arguments, the subject number and the report path: "--memory-child 2
        // out.txt" sets child to 2, and i moves past both.
        if (std::strcmp(argv[i], "--memory-child") == 0 && i + 2 < argc) {
            // Internal: the memory section's child processes.
            child = std::atoi(argv[i + 1]);
            childReport = argv[i + 2];
            i += 2;
        } else {
            error = std::string("unknown option ") + argv[i];
        }
    }
    // The sections divide by the frame counts and take medians over the repeats, so zero would
    // leave nothing to compute.
    if (error.empty() && (o.frames < 1 || o.overheadFrames < 1 || o.repeat < 1)) {
        error = "--frames, --overhead-frames and --repeat need at least 1";
    }
    if (error.empty() && !only.empty() && !IsSection(only)) {
        error = "--only needs scaling, scrubbing, overhead or memory";
    }
    if (!error.empty()) {
        std::fprintf(stderr, "brennik_bench: %s (--help lists the options)\n", error.c_str());
        return 2;
    }
    o.cores = measure::CoreCount();
    // Comes before the first line printed to stdout, since the child delivers its figures through
    // the report file.
    if (child >= 0) {
        return bench::MemoryChild(o, child, childReport);
    }

    const std::string wine = measure::WineVersion();
    std::printf("brennik_bench: %d logical processors (GetSystemInfo)%s%s\n", o.cores,
                wine.empty() ? "" : ", Wine ", wine.c_str());
    std::printf(
        "frames: a %d x %d test card served by the host's frame service; each run\n"
        "loads the module, processes %d frames after the timed ones to warm up and\n"
        "frame 0 (a jump back, which a deliverable runs alone), then times frames 1..\n"
        "in order (the processing call, and for the body alone the host's copy of the\n"
        "source into Image); outputs compared by checksum\n",
        o.clip.Width, o.clip.Height, bench::WarmupFrames);
    std::fflush(stdout);
    bool ok = true;
    for (const Section& section : Sections) {
        // After a failure ok stays false, so no further section starts and the exit code is 1; bad
        // options exit with 2 above.
        if (ok && (only.empty() || only == section.name)) {
            ok = RunSection(section, o);
        }
    }
    return ok ? 0 : 1;
}
