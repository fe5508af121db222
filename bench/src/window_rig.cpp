/*
 * Copies a deliverable and one body file per worker into a temporary folder, and keeps a message
 * for the caller when a step fails.
 */
#include "bench/src/window_rig.h"

#include "standin/paths.h"

namespace bench {

measure::Subject WindowBodyAlone() {
    return {"body alone", 1, standin::BodyPath(WindowBodyFile), false};
}

WindowRig::WindowRig(const measure::Subject& deliverable)
    : folder_("bench-window"), subject_(deliverable) {
    if (folder_.Path().empty()) {
        problem_ = "cannot make a folder for " + deliverable.label;
        return;
    }
    subject_.path = folder_.Copy(deliverable.path, "Brennik.auf");
    const std::string body = standin::BodyPath(WindowBodyFile);
    bool copied = !subject_.path.empty() && !folder_.Copy(body, "tarvex.dll").empty();
    // tarvex.dll is the first body, so numbering starts at 2: three workers add CopyName(2) and
    // CopyName(3), one worker adds none. A failed copy ends the loop.
    for (int k = 2; copied && k <= deliverable.workers; ++k) {
        copied = !folder_.Copy(body, standin::CopyName(k)).empty();
    }
    if (!copied) {
        problem_ = "cannot copy " + deliverable.path + " and " + body + " into " + folder_.Path();
    }
}

}  // namespace bench
