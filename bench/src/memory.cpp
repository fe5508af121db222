/*
 * Measures committed memory and peak working set by starting the benchmark's own program again,
 * once per subject and run. The parent passes an internal option, waits, and reads three numbers
 * from a report file in a temporary folder; the child drives one subject and writes them. The
 * report's wording ties the two sides together: the line that MemoryChild prints must match the
 * pattern that RunChild scans. RunMemory gathers the figures and sets them beside a size computed
 * from the number of slots.
 */
#include "bench/src/memory.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/measure/clip_driver.h"
#include "bench/measure/machine.h"
#include "bench/measure/subjects.h"
#include "standin/process_stats.h"
#include "standin/temp_folder.h"

namespace bench {
namespace {

// All three are in bytes, as the child reports them.
struct ChildFigures {
    double committedBefore = 0;
    double committedAfter = 0;
    double peakWorkingSet = 0;
};

bool RunChild(const Options& o, int subject, ChildFigures& out, std::string& problem) {
    const standin::TempFolder folder;
    const std::string report = folder.File("memory.txt");
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, sizeof exe);
    // Of the options only the frame size is passed on, since MemoryChild uses nothing but the
    // clip. Both paths are quoted because they may contain spaces.
    std::string command = "\"" + std::string(exe) + "\" --size " + std::to_string(o.clip.Width) +
                          "x" + std::to_string(o.clip.Height) + " --memory-child " +
                          std::to_string(subject) + " \"" + report + "\"";
    // CreateProcessA takes a mutable string, so the command goes into a buffer of its own, with
    // the ending null added by hand.
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(exe, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        problem = "cannot start " + std::string(exe);
        return false;
    }
    CloseHandle(pi.hThread);
    // A child gets five minutes, in milliseconds. One that is still running then is terminated,
    // and its non-zero code makes the check below refuse whatever it has written.
    const bool ended = WaitForSingleObject(pi.hProcess, 300000) == WAIT_OBJECT_0;
    DWORD code = 1;
    if (!ended) {
        TerminateProcess(pi.hProcess, 1);
    }
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hProcess);
    // Read even when the exit code tells of a failure, because the child writes its reason into
    // the same file.
    FILE* f = std::fopen(report.c_str(), "r");
    if (f == nullptr) {
        problem = "the memory child wrote no report (exit code " + std::to_string(code) + ")";
        return false;
    }
    char text[512] = {};
    const size_t n = std::fread(text, 1, sizeof text - 1, f);
    std::fclose(f);
    text[n] = '\0';
    if (code != 0 ||
        std::sscanf(text, "committed-before %lf committed-after %lf peak %lf", &out.committedBefore,
                    &out.committedAfter, &out.peakWorkingSet) != 3) {
        problem = std::string("memory child: ") + text;
        return false;
    }
    return true;
}

double Mib(double bytes) {
    return bytes / (1024.0 * 1024.0);
}

}  // namespace

// The report is opened first, so that each later failure can leave its reason there for the parent
// to print.
int MemoryChild(const Options& o, int subject, const char* reportPath) {
    FILE* report = std::fopen(reportPath, "w");
    if (report == nullptr) {
        return 1;
    }
    const std::vector<measure::Subject> subjects = measure::Subjects();
    if (subject < 0 || subject >= static_cast<int>(subjects.size())) {
        std::fprintf(report, "no subject %d\n", subject);
        std::fclose(report);
        return 1;
    }
    standin::ClipFormat clip = o.clip;
    clip.FrameCount = MemoryFrames;
    measure::PictureSource source(clip);
    measure::ClipDriver driver(subjects[subject], source, measure::BodySettings{});
    if (!driver.Problem().empty()) {
        std::fprintf(report, "%s\n", driver.Problem().c_str());
        std::fclose(report);
        return 1;
    }
    // Everything of the host's is in place: the first call is the one that
    // sizes Brennik's blocks.
    const size_t before = standin::CommittedPrivateBytes();
    driver.Process(0, false);
    // Taken before the remaining frames are played, so that the difference belongs to the first
    // call alone; the frames after it matter only for the peak.
    const size_t after = standin::CommittedPrivateBytes();
    for (int32_t f = 1; f < MemoryFrames; ++f) {
        driver.Process(f, false);
    }
    std::fprintf(report, "committed-before %u committed-after %u peak %u\n",
                 static_cast<unsigned>(before), static_cast<unsigned>(after),
                 static_cast<unsigned>(measure::PeakWorkingSetBytes()));
    std::fclose(report);
    return 0;
}

bool RunMemory(const Options& o) {
    const std::vector<measure::Subject> subjects = measure::Subjects();
    std::vector<std::vector<double>> added(subjects.size());
    std::vector<std::vector<double>> peak(subjects.size());
    for (int rep = 1; rep <= o.repeat; ++rep) {
        // Each run goes through all subjects in turn, so a slow change in the machine's state is
        // spread over them instead of falling on one.
        for (size_t s = 0; s < subjects.size(); ++s) {
            std::fprintf(stderr, "memory, run %d of %d: %s\n", rep, o.repeat,
                         subjects[s].label.c_str());
            ChildFigures figures;
            std::string problem;
            if (!RunChild(o, static_cast<int>(s), figures, problem)) {
                std::printf("memory: %s: %s\n", subjects[s].label.c_str(), problem.c_str());
                return false;
            }
            // The added memory stays in bytes, to be compared directly with the computed column;
            // only the peak becomes MiB.
            added[s].push_back(figures.committedAfter - figures.committedBefore);
            peak[s].push_back(Mib(figures.peakWorkingSet));
        }
    }

    const double blockBytes = (static_cast<double>(o.clip.MaxHeight) + 8) * o.clip.LineBytes;
    std::printf("\nMemory: %d x %d (MaxHeight %d, LineBytes %d), %d runs, one child process each\n",
                o.clip.Width, o.clip.Height, o.clip.MaxHeight, o.clip.LineBytes, o.repeat);
    std::printf(
        "computed = 2 x slots x (MaxHeight + 8) x LineBytes, slots = N + (N + 1) / 2 + 1 for N\n"
        "workers (the window's frames and one more); measured = committed\n"
        "private memory after the first processing call minus before it; peak = peak\n"
        "working set of a process that played %d frames (Wine's own share included)\n\n",
        MemoryFrames);
    std::printf("%-11s %7s  %-16s %-38s %s\n", "subject", "workers", "computed bytes",
                "measured bytes", "peak working set MiB");
    for (size_t s = 0; s < subjects.size(); ++s) {
        // The window's slots, two blocks each (parallel/lookahead_cache.h: SlotsFor).
        const int n = subjects[s].workers;
        // For 4 workers the slots are 4 + (4 + 1) / 2 + 1 = 7, as the whole-number division rounds
        // down to 2, and so there are 14 blocks. The body alone has one worker and no such blocks,
        // hence 0.
        const double computed = n > 1 ? 2.0 * (n + (n + 1) / 2 + 1) * blockBytes : 0.0;
        std::printf("%-11s %7d  %-16.0f %-38s %s\n", subjects[s].label.c_str(), subjects[s].workers,
                    computed, Spread("%.0f", measure::Summarize(added[s])),
                    Spread("%.1f", measure::Summarize(peak[s])));
    }
    return true;
}

}  // namespace bench
