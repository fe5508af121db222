// What the test body's workload setting costs on this machine: measured when
// asked, so a help text can say it in milliseconds per frame here and now.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "standin/clip_format.h"

namespace measure {

struct WorkloadCost {
    double msAtZero = 0;   // the body alone, per frame, at workload 0
    double msPerUnit = 0;  // what each unit of workload adds per frame
    double MsAt(int workload) const { return msAtZero + msPerUnit * workload; }
};

// Times the body alone on a few frames of the clip's size at workload 0 and
// at a heavier one (the median frame of each), with the blur or, `light`,
// with the light filter; nullopt and problem when the body cannot be driven.
std::optional<WorkloadCost> MeasureWorkloadCost(const standin::ClipFormat& clip, bool light,
                                                std::string& problem);

// Lines for a help text: what workload 0 and each unit cost here, and what
// the default workload comes to.
void PrintWorkloadCost(FILE* out, const standin::ClipFormat& clip, int defaultWorkload);

}  // namespace measure
