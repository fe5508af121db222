// The end of the FrameWorkers' lives; they are placed at process attach
// (PlaceWorkers, from the module entry) and ended by the exit hook.
#pragma once

// Host's thread, from the exit hook: stops every worker thread, unloads its
// body copy (whose exit callback runs here) and ends the worker.
void EndWorkers();
