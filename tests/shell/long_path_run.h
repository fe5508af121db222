// Runs long_path_child on a plug-in and reads its report into the same
// record standin's RunFatalChild gives.
#pragma once

#include <string>

#include "standin/fatal_run.h"

namespace shelltest {

standin::FatalRun RunLongPathChild(const std::string& pluginPath, DWORD timeoutMs = 60000);

}  // namespace shelltest
