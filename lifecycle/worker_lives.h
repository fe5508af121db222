// The lives of the FrameWorkers: placed at process attach (PlaceWorkers, from
// the module entry) for the module's whole life; their threads run from the
// init hook to the exit hook; each numbered copy is loaded at the first init
// and freed when the plug-in is, as the main body is.
#pragma once

#include "base/host_records.h"

// Host's thread, from the init hook once the main body's init has succeeded:
// starts every worker that does not run yet and sets up its body (worker 0 on
// a copy of the host's table, worker k on numbered copy k + 1, loaded at the
// first init only, whose init then runs on worker k's thread while the host's
// thread answers the calls it carries), one completely before the next. A
// copy whose init fails takes no frames: its thread ends at once. Workers
// that run already (an init without exit before it) start nothing new, and
// every copy's init runs again, as the main body's did. Raises the host's
// thread above the workers until they end (EndWorkers, or the unload).
void StartWorkers(FilterTable* table);

// Host's thread, from the update hook: runs every started copy's update on its
// worker, in slot order, each one waited for while the host's thread answers
// its calls.
void UpdateCopies(FilterTable* table, int32_t argument);

// Host's thread, from the exit hook (and when the main body's init fails):
// stops every worker thread and runs the exit of every copy that started,
// here, with the inputs of the host's `table`. The copies stay loaded; the
// host's thread gets back the priority it had before the first StartWorkers.
void EndWorkers(FilterTable* table);

// At the plug-in's unload (the loader's lock is held): every copy's own table
// gets back what Brennik wrote into it, and the copies are freed once the
// lock is released.
void ReleaseCopiesAtUnload();
