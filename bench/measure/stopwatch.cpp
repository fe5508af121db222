/*
 * Reads the Windows performance counter as seconds, of which only differences are meaningful.
 */
#include "bench/measure/stopwatch.h"

#include <windows.h>

namespace measure {
namespace {

double TicksPerSecond() {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
}

}  // namespace

double NowSeconds() {
    // The frequency is fixed at system start, so one query on first use is enough.
    static const double perSecond = TicksPerSecond();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / perSecond;
}

}  // namespace measure
