/*
 * Starts the child executable with a list of steps and returns its report, allowing three times
 * the child's own patience before the run is given up.
 */
#include "tests/child/run_fatal_child.h"

#include "standin/paths.h"
#include "tests/child/child_patience.h"

namespace fixture {

standin::FatalRun RunFatalChild(const std::vector<std::string>& steps) {
    return standin::RunReportingChild(standin::BuildPath("bin/fatal_child.exe"), steps,
                                      3 * ChildPatienceMs);
}

standin::FatalRun RunFatalChild(const std::string& modulePath,
                                const std::vector<std::string>& steps) {
    // Steps run in order, so the load goes in front.
    std::vector<std::string> all = {"load=" + modulePath};
    all.insert(all.end(), steps.begin(), steps.end());
    return RunFatalChild(all);
}

}  // namespace fixture
