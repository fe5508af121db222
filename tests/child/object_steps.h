// The fatal child's steps on the plug-in's own objects (of the 2-worker
// build), linked into the child, for faults of the workers that no body can
// provoke through a deliverable. The failing code is then the child's own:
// from the first of these steps on, the child's own MessageBoxA and
// ExitProcess imports are recorded, and the box's caption is the child's
// file name.
//
//   command=C       a worker receives C as a command
//   answer=C        a worker's carried service call is answered with code C
//   message=C       a worker of a parallel step sends C, neither a completion nor a call
//   closed-event    the host waits on a worker event that was closed
//   no-event        the system makes no event
//   no-thread       the run time starts no thread
#pragma once

#include "tests/child/child_step.h"

namespace fixture {

// False when the step is none of these.
bool RunObjectStep(const ChildStep& step);

}  // namespace fixture
