/*
 * Times the body alone at two workloads and lays a straight line through the two medians: the
 * value at zero is the fixed part, the slope the cost of one unit. One driver serves both
 * measurements, so its warming call is paid once, before any timed frame. The printing function
 * turns the line into milliseconds for a help text.
 */
#include "bench/measure/workload_cost.h"

#include <cstdio>
#include <vector>

#include "bench/measure/clip_driver.h"
#include "bench/measure/summary.h"

namespace measure {
namespace {

constexpr int32_t TimedFrames = 3;
constexpr int32_t HeavyWorkload = 8;

double MedianMs(ClipDriver& driver, int32_t workload) {
    driver.SetWorkload(workload);
    std::vector<double> ms;
    for (int32_t f = 1; f <= TimedFrames; ++f) {
        ms.push_back(driver.Process(f, false).seconds * 1000);
    }
    return Summarize(ms).median;
}

}  // namespace

std::optional<WorkloadCost> MeasureWorkloadCost(const standin::ClipFormat& clip, bool light,
                                                std::string& problem) {
    standin::ClipFormat few = clip;
    // Frame 0 is for the warming call and frames 1 .. 3 are timed, so four are enough.
    few.FrameCount = TimedFrames + 1;
    PictureSource source(few);
    BodySettings settings;
    settings.light = light;
    ClipDriver driver(Subjects().front(), source, settings);
    if (!driver.Problem().empty()) {
        problem = driver.Problem();
        return std::nullopt;
    }
    driver.Process(0, false);  // the first call pays for touching the buffers
    WorkloadCost cost;
    cost.msAtZero = MedianMs(driver, 0);
    // With 10 ms at zero and 50 ms at workload 8, a unit costs (50 - 10) / 8 = 5 ms.
    cost.msPerUnit = (MedianMs(driver, HeavyWorkload) - cost.msAtZero) / HeavyWorkload;
    return cost;
}

void PrintWorkloadCost(FILE* out, const standin::ClipFormat& clip, int defaultWorkload) {
    std::string problem;
    const std::optional<WorkloadCost> cost = MeasureWorkloadCost(clip, false, problem);
    if (!cost) {
        std::fprintf(out, "  (the cost could not be measured: %s)\n", problem.c_str());
        return;
    }
    std::fprintf(out,
                 "  measured just now, the test body alone on %d x %d frames: workload 0 takes\n"
                 "  %.0f ms per frame, each unit of workload adds %.0f ms per frame; the default\n"
                 "  workload %d comes to about %.0f ms per frame for the body alone\n",
                 clip.Width, clip.Height, cost->msAtZero, cost->msPerUnit, defaultWorkload,
                 cost->MsAt(defaultWorkload));
}

}  // namespace measure
