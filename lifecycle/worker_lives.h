// The lives of the FrameWorkers: placed at process attach (PlaceWorkers, from
// the module entry), started by the init hook and ended by the exit hook; an
// init after the exit places and starts them again.
#pragma once

#include "base/host_records.h"

// Host's thread, from the init hook once the main body's init has run: starts
// every worker that does not run yet and sets up its body (worker 0 on a copy of
// the host's table, worker k on numbered copy k + 1, whose init then runs on
// worker k's thread), one completely before the next. Workers that run already
// (an init without exit before it) start nothing new: worker 0 takes the host's
// table afresh and every copy's init runs again, as the main body's did.
void StartWorkers(FilterTable* table);

// Host's thread, from the update hook: runs every body copy's update on its
// worker, in slot order, each one waited for.
void UpdateCopies(FilterTable* table, int32_t argument);

// Host's thread, from the exit hook: stops every worker thread, unloads its
// body copy (whose exit callback runs here) and ends the worker.
void EndWorkers();
