// Running the fatal child (fatal_child.cpp, bin/fatal_child.exe) from a test
// and reading back what it reported.
#pragma once

#include <string>
#include <vector>

#include "standin/child_report.h"

namespace fixture {

// Runs the child with its steps. The bound is well above the child's own
// patience (child_patience.h): a child that hangs is a fault of its own.
standin::FatalRun RunFatalChild(const std::vector<std::string>& steps);
// Loads the module at modulePath first (the step load=), then the steps.
standin::FatalRun RunFatalChild(const std::string& modulePath,
                                const std::vector<std::string>& steps);

}  // namespace fixture
