// Running a module in bin/fatal_child.exe, a reporting child (child_report.h)
// that loads the module with its MessageBoxA and ExitProcess imports recorded,
// to see what a fatal error would show and with which code it ends the process.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "standin/child_report.h"

namespace standin {

// Scenarios: "gettable" (GetFilterTable), "init", "process" (init, then the
// frames), "update" (init, update), "exit" (init, exit), "full" (init,
// frames, update, exit). Scenario arguments, key=value:
//   frames=0,3,1   frames to process, in this order (default 0)
//   update=N       the update argument (default 0)
//   set=I:V        ValuesA[I] := V after GetFilterTable (repeatable)
//   width= height= linebytes= count= maxheight=   the clip (default 64x32, 12 frames)
FatalRun RunFatalChild(const std::string& modulePath, const std::string& scenario,
                       const std::vector<std::string>& scenarioArgs = {}, DWORD timeoutMs = 60000);

}  // namespace standin
