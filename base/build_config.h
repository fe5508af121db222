// Build constants: the one thing that differs between the deliverables is the
// number of workers; all storage is laid out for the largest build.
#pragma once

#ifndef BRENNIK_WORKER_COUNT
#error "BRENNIK_WORKER_COUNT must be set by the build (one of BRENNIK_WORKER_COUNTS)"
#endif

constexpr int WorkerCount = BRENNIK_WORKER_COUNT;
// The storage every build lays out (worker tables, slots, look-ahead entries):
// room for the largest build. More would not pay in a 32-bit host: each worker
// past the first commits two frame blocks of its own, and the host's frame
// cache grows with the count as well, so address space runs out first.
constexpr int MaxWorkerSlots = 8;
// Room in each worker's private value stores.
constexpr int ValueStoreCapacity = 100;

static_assert(WorkerCount >= 2, "one worker would be the body alone");
static_assert(WorkerCount <= MaxWorkerSlots);
