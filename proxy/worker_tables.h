// The service tables of the bodies that run on worker threads, one per worker
// slot. Every entry of every table is filled: see proxy/worker_calls.h for
// what a call of one does.
#pragma once

#include "base/host_records.h"

// The table of worker `slot` (0 .. MaxWorkerSlots - 1): constant data, read on
// any thread; the init hook hands it to the worker's body instance, and the
// worker's body calls its entries on the worker's thread.
HostServiceTable* WorkerServiceTableAddress(int slot);
