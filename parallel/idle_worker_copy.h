// Copying a frame computed ahead into the host's buffer with the idle workers'
// help. After a step every worker waits for the next one while the host takes
// its frames ahead one call at a time, and each of those calls is a copy of a
// whole image: at full HD about 1.5 ms on one thread, WorkerCount - 1 times a
// step, where the plain threads a user compares with copy nothing on one
// thread. Shared with the idle workers, the copy ends several times sooner.
#pragma once

#include <cstdint>

// Chunks an image must have for each worker woken to help: waking one costs
// the host's thread an event, worth it only for several chunks of copying.
constexpr int32_t ChunksPerHelper = 4;

// How many of `workers` idle workers help with a copy of `chunks` chunks.
int HelpersFor(int32_t chunks, int workers);

// Host's thread, while no worker runs body code (a hit: the cache is filled
// only once the step that computed it has collected every completion, and
// emptied before the next step starts). Copies `rows` rows of lineBytes, as
// CopyImage does, on the host's thread and on the workers that come in time.
void CopyImageWithIdleWorkers(uint8_t* destination, const uint8_t* source, int32_t rows,
                              int32_t lineBytes);
