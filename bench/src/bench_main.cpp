// brennik_bench: the same frames through the test body alone and through each
// deliverable in the stand-in host, for scaling, overhead and memory.
//
//   brennik_bench [--frames N] [--workload W] [--overhead-frames N] [--repeat R]
//                 [--size WxH] [--only scaling|overhead|memory]
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/measure/clip_options.h"
#include "bench/measure/machine.h"
#include "bench/src/bench_options.h"
#include "bench/src/memory.h"
#include "bench/src/overhead.h"
#include "bench/src/scaling.h"

namespace {

void Usage() {
    std::fprintf(stderr,
                 "usage: brennik_bench [--frames N] [--workload W] [--overhead-frames N]\n"
                 "                     [--repeat R] [--size WxH] "
                 "[--only scaling|overhead|memory]\n");
}

}  // namespace

int main(int argc, char** argv) {
    // Plain line ends, also when the output goes to a file or a pipe.
    _setmode(_fileno(stdout), _O_BINARY);
    bench::Options o;
    std::string only;
    int child = -1;
    const char* childReport = nullptr;
    std::string error;
    for (int i = 1; i < argc && error.empty(); ++i) {
        if (measure::IntOption(argc, argv, i, "--frames", o.frames, error) ||
            measure::IntOption(argc, argv, i, "--workload", o.workload, error) ||
            measure::IntOption(argc, argv, i, "--overhead-frames", o.overheadFrames, error) ||
            measure::IntOption(argc, argv, i, "--repeat", o.repeat, error) ||
            measure::SizeOption(argc, argv, i, o.clip, error)) {
            continue;
        }
        if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
            only = argv[++i];
        } else if (std::strcmp(argv[i], "--memory-child") == 0 && i + 2 < argc) {
            child = std::atoi(argv[i + 1]);
            childReport = argv[i + 2];
            i += 2;
        } else {
            error = std::string("unknown option ") + argv[i];
        }
    }
    if (!error.empty() || o.frames < 1 || o.overheadFrames < 1 || o.repeat < 1 ||
        (!only.empty() && only != "scaling" && only != "overhead" && only != "memory")) {
        if (!error.empty()) {
            std::fprintf(stderr, "brennik_bench: %s\n", error.c_str());
        }
        Usage();
        return 2;
    }
    o.cores = measure::CoreCount();
    if (child >= 0) {
        return bench::MemoryChild(o, child, childReport);
    }

    const std::string wine = measure::WineVersion();
    std::printf("brennik_bench: %d logical processors (GetSystemInfo)%s%s\n", o.cores,
                wine.empty() ? "" : ", Wine ", wine.c_str());
    std::printf(
        "frames: a %d x %d test card served by the host's frame service; each run\n"
        "loads the module, processes %d frames after the timed ones to warm up, then\n"
        "times frames 0.. in order (the processing call, and for the body alone the\n"
        "host's copy of the source into Image); outputs compared by checksum\n",
        o.clip.Width, o.clip.Height, bench::WarmupFrames);
    std::fflush(stdout);
    bool ok = true;
    if (ok && (only.empty() || only == "scaling")) {
        ok = bench::RunScaling(o);
        std::fflush(stdout);
    }
    if (ok && (only.empty() || only == "overhead")) {
        ok = bench::RunOverhead(o);
        std::fflush(stdout);
    }
    if (ok && (only.empty() || only == "memory")) {
        ok = bench::RunMemory(o);
    }
    return ok ? 0 : 1;
}
