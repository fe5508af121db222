// The service tables of the bodies that run on worker threads, one per worker
// slot. Eleven entries are filled; every other entry is null.
#pragma once

#include "base/host_records.h"

HostServiceTable* WorkerServiceTableAddress(int slot);
