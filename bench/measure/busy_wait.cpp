/*
 * Polls the clock without yielding and returns the reading that ended the wait.
 */
#include "bench/measure/busy_wait.h"

#include "bench/measure/stopwatch.h"

namespace measure {

double BusyWaitUntil(double from, double seconds) {
    double now = NowSeconds();
    while (now - from < seconds) {
        now = NowSeconds();
    }
    return now;
}

}  // namespace measure
