// The workers' child processes (workers_plugin_child, workers_core_child):
// reporting children of the stand-in's (standin/child_report.h), run from bin/.
#pragma once

#include <string>
#include <vector>

#include "standin/child_report.h"
#include "standin/paths.h"

namespace fixture {

// How long a child may wait for something that should have ended the process
// before it reports that nothing did.
constexpr DWORD ChildPatienceMs = 20000;

// Runs bin/<exe> with args and reads back its report. The bound is well above
// the child's own patience: a child that hangs is a fault of its own.
inline standin::FatalRun RunChild(const std::string& exe, const std::vector<std::string>& args) {
    return standin::RunReportingChild(standin::BuildPath(("bin/" + exe).c_str()), args,
                                      3 * ChildPatienceMs);
}

}  // namespace fixture
