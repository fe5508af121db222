// What a user must see when the plug-in gives up: exactly one task-modal
// stop box with no owner, the given text and caption, and then the process
// ends with exit code 0.
#pragma once

#include <string>

#include "standin/child_report.h"

namespace fixture {

void ExpectFatalBox(const standin::FatalRun& run, const std::string& text,
                    const std::string& caption);

}  // namespace fixture
