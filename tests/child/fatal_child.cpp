// The child process that tests start to see a fatal error as the user meets
// it: what the box shows (bytes, caption, style), from which thread, and the
// process's exit code, written to a report (standin/child_report.h) by
// recorders that replace the failing code's MessageBoxA and ExitProcess
// imports. It runs its steps in order and reports each before it runs it.
//
//   fatal_child <report file> step...
//
// The steps on a loaded module: module_steps.h; on the plug-in's own objects
// linked into this program: object_steps.h.
#include "standin/child_report.h"
#include "tests/child/child_step.h"
#include "tests/child/module_steps.h"
#include "tests/child/object_steps.h"

int main(int argc, char** argv) {
    if (argc < 2 || !standin::OpenReport(argv[1])) {
        return static_cast<int>(standin::ChildErrorExit);
    }
    fixture::ModuleSteps module;
    for (int i = 2; i < argc; ++i) {
        const fixture::ChildStep step = fixture::ParseStep(argv[i]);
        standin::ReportStep(step.text);
        if (!module.Run(step) && !fixture::RunObjectStep(step)) {
            standin::ReportError("unknown step " + step.text);
        }
    }
    standin::ReportDone();
}
