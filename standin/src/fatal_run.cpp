/*
 * Runs bin/fatal_child.exe on one module and scenario, and returns what RunReportingChild makes of
 * it.
 */
#include "standin/fatal_run.h"

#include "standin/paths.h"

namespace standin {

FatalRun RunFatalChild(const std::string& modulePath, const std::string& scenario,
                       const std::vector<std::string>& scenarioArgs, DWORD timeoutMs) {
    // The child's argument order: module path, scenario, then the scenario's own.
    std::vector<std::string> args = {modulePath, scenario};
    args.insert(args.end(), scenarioArgs.begin(), scenarioArgs.end());
    return RunReportingChild(BuildPath("bin/fatal_child.exe"), args, timeoutMs);
}

}  // namespace standin
