/*
 * Lists the bare body first and then one rig entry per configured worker count; callers treat
 * index 0 as the reference.
 */
#include "bench/measure/subjects.h"

#include "standin/paths.h"

namespace measure {

std::vector<Subject> Subjects() {
    std::vector<Subject> out;
    out.push_back({"body alone", 1, standin::BodyPath("tarvex.dll"), false});
    for (int n : {BRENNIK_MEASURE_WORKER_COUNTS}) {
        out.push_back(
            {"brennik-w" + std::to_string(n), n, standin::RigPath(n, "Brennik.auf"), true});
    }
    return out;
}

}  // namespace measure
