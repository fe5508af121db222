// Build constants: the one thing that differs between the deliverables is the
// number of workers; all storage is laid out for the largest build.
#pragma once

#ifndef BRENNIK_WORKER_COUNT
#error "BRENNIK_WORKER_COUNT must be set by the build (2, 3 or 4)"
#endif

constexpr int WorkerCount = BRENNIK_WORKER_COUNT;
constexpr int MaxWorkerSlots = 8;
// Room in each worker's private value stores.
constexpr int ValueStoreCapacity = 100;

static_assert(WorkerCount >= 2 && WorkerCount <= 4, "deliverables exist for 2, 3 and 4 workers");
static_assert(WorkerCount <= MaxWorkerSlots);
