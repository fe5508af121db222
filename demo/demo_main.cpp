// brennik_demo: plays a full-HD clip through the test body alone and through
// each deliverable in the stand-in host, prints how fast each was and whether
// every frame came out as the body alone makes it, and leaves a source frame,
// the processed frame and a speedup chart in a folder for a person to look at.
//
//   brennik_demo [--frames N] [--workload W] [--size WxH] [--out DIR]
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/measure/clip_driver.h"
#include "bench/measure/clip_options.h"
#include "bench/measure/machine.h"
#include "bench/measure/stopwatch.h"
#include "bench/measure/subjects.h"
#include "demo/bmp_file.h"
#include "demo/speedup_chart.h"
#include "standin/paths.h"

namespace {

struct Settings {
    standin::ClipFormat clip = standin::FullHdClip(300);
    int32_t workload = 0;
    std::string outDir;
};

struct Outcome {
    double seconds = 0;
    int32_t sameFrames = 0;  // frames whose checksum equals the body alone's
    bool resultsOne = true;
};

void Usage() {
    std::fprintf(stderr,
                 "usage: brennik_demo [--frames N] [--workload W] [--size WxH] [--out DIR]\n");
}

bool ParseArgs(int argc, char** argv, Settings& s) {
    std::string error;
    int32_t frames = s.clip.FrameCount;
    for (int i = 1; i < argc && error.empty(); ++i) {
        if (measure::IntOption(argc, argv, i, "--frames", frames, error) ||
            measure::IntOption(argc, argv, i, "--workload", s.workload, error) ||
            measure::SizeOption(argc, argv, i, s.clip, error)) {
            continue;
        }
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            s.outDir = argv[++i];
        } else {
            error = std::string("unknown option ") + argv[i];
        }
    }
    if (!error.empty() || frames < 1) {
        std::fprintf(stderr, "brennik_demo: %s\n", error.empty() ? "no frames" : error.c_str());
        Usage();
        return false;
    }
    s.clip.FrameCount = frames;
    if (s.outDir.empty()) {
        s.outDir = standin::BuildPath("demo-output");
    }
    return true;
}

// Plays the clip; keeps the output of frame `shown` in kept when given.
bool Play(const measure::Subject& subject, measure::PictureSource& source, int32_t workload,
          std::vector<uint64_t>& checksums, int32_t shown, std::vector<uint8_t>* kept,
          double& seconds, bool& resultsOne) {
    measure::ClipDriver driver(subject, source, {workload, true});
    if (!driver.Problem().empty()) {
        std::fprintf(stderr, "\n%s\n", driver.Problem().c_str());
        return false;
    }
    const int32_t frames = source.Format().FrameCount;
    double lastShown = measure::NowSeconds();
    for (int32_t f = 0; f < frames; ++f) {
        const measure::CallResult c = driver.Process(f);
        seconds += c.seconds;
        resultsOne = resultsOne && c.result == 1;
        checksums.push_back(c.checksum);
        if (kept != nullptr && f == shown) {
            const uint8_t* image = driver.OutputImage();
            kept->assign(image, image + driver.ImageBytes());
        }
        if (measure::NowSeconds() - lastShown >= 1.0 || f + 1 == frames) {
            std::fprintf(stderr, "\r  %-11s %4d / %d frames", subject.label.c_str(), f + 1, frames);
            lastShown = measure::NowSeconds();
        }
    }
    std::fprintf(stderr, "  %.1f s\n", seconds);
    return true;
}

void WritePictures(const Settings& s, const measure::PictureSource& source, int32_t shown,
                   const std::vector<uint8_t>& processed, const std::string& processedBy,
                   std::vector<std::string>& written) {
    char name[64];
    std::snprintf(name, sizeof name, "frame-%04d-source.bmp", shown);
    if (demo::WriteBmp(s.outDir + "\\" + name, source.Frame(shown), s.clip.Width, s.clip.Height,
                       s.clip.LineBytes)) {
        written.push_back(name);
    }
    std::snprintf(name, sizeof name, "frame-%04d-%s.bmp", shown, processedBy.c_str());
    if (!processed.empty() && demo::WriteBmp(s.outDir + "\\" + name, processed.data(), s.clip.Width,
                                             s.clip.Height, s.clip.LineBytes)) {
        written.push_back(name);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Plain line ends, also when the output goes to a file or a pipe.
    _setmode(_fileno(stdout), _O_BINARY);
    Settings s;
    if (!ParseArgs(argc, argv, s)) {
        return 2;
    }
    const int cores = measure::CoreCount();
    const std::vector<measure::Subject> subjects = measure::Subjects();
    measure::PictureSource source(s.clip);
    const int32_t frames = s.clip.FrameCount;
    const int32_t shown = frames / 2;
    std::printf("Brennik demo: %d frames of %d x %d, test body workload %d, %d cores\n", frames,
                s.clip.Width, s.clip.Height, s.workload, cores);
    std::fflush(stdout);

    std::vector<uint64_t> reference;
    std::vector<Outcome> outcomes(subjects.size());
    std::vector<uint8_t> processed;
    for (size_t i = 0; i < subjects.size(); ++i) {
        std::vector<uint64_t> checksums;
        const bool last = i + 1 == subjects.size();
        if (!Play(subjects[i], source, s.workload, checksums, shown, last ? &processed : nullptr,
                  outcomes[i].seconds, outcomes[i].resultsOne)) {
            return 1;
        }
        if (i == 0) {
            reference = checksums;
        }
        for (int32_t f = 0; f < frames; ++f) {
            outcomes[i].sameFrames += checksums[f] == reference[f] ? 1 : 0;
        }
    }

    bool allSame = true;
    std::vector<demo::ChartPoint> points;
    std::printf("\n%-11s %7s %10s %8s  %s\n", "deliverable", "workers", "frames/s", "speedup",
                "identical to the body alone");
    for (size_t i = 0; i < subjects.size(); ++i) {
        const Outcome& o = outcomes[i];
        const double speedup = outcomes[0].seconds / o.seconds;
        points.push_back({subjects[i].workers, speedup});
        char same[64];
        if (i == 0) {
            std::snprintf(same, sizeof same, "(reference)");
        } else {
            std::snprintf(same, sizeof same, "%s (%d of %d frames)",
                          o.sameFrames == frames ? "yes" : "NO", o.sameFrames, frames);
            allSame = allSame && o.sameFrames == frames;
        }
        std::printf("%-11s %7d %10.2f %8.2f  %s%s\n", subjects[i].label.c_str(),
                    subjects[i].workers, frames / o.seconds, speedup, same,
                    o.resultsOne ? "" : ", a result was not 1");
    }

    CreateDirectoryA(s.outDir.c_str(), nullptr);
    std::vector<std::string> written;
    WritePictures(s, source, shown, processed, subjects.back().label, written);
    char subtitle[160];
    std::snprintf(subtitle, sizeof subtitle,
                  "%d frames of %d x %d, test body workload %d, %d cores", frames, s.clip.Width,
                  s.clip.Height, s.workload, cores);
    if (demo::WriteSpeedupChart(s.outDir + "\\speedup.svg", points, cores,
                                {"Brennik: speedup over the body alone", subtitle})) {
        written.push_back("speedup.svg");
    }
    std::printf("\nwritten to %s:", s.outDir.c_str());
    for (const std::string& w : written) {
        std::printf(" %s", w.c_str());
    }
    std::printf("\n");
    return allSame && written.size() == 3 ? 0 : 1;
}
