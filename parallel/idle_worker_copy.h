// Copying a frame computed ahead into the host's buffer with the idle workers'
// help. After a step every worker waits for the next one while the host takes
// its frames ahead one call at a time, and each of those calls is a copy of a
// whole image: at full HD about 1.5 ms on one thread, WorkerCount - 1 times a
// step, while the plain threads a user compares with copy nothing on one
// thread. Spread over the idle workers and the host's thread, the copy ends
// several times sooner.
#pragma once

#include <cstdint>

// Rows first .. first + count - 1 of an image.
struct RowShare {
    int32_t first;
    int32_t count;
};

// Bytes a share is worth a worker's wake-up for: far more than the round trip
// of two events costs in copy time.
constexpr int64_t MinShareBytes = 512 * 1024;

// How many shares `rows` rows of lineBytes are copied in by `threads` threads:
// one for an image too small to be worth more, never more than threads or rows.
int SharesFor(int32_t rows, int32_t lineBytes, int threads);
// Share k of `shares` over `rows` rows: whole rows, in order, each row in
// exactly one share, the counts differing by at most one.
RowShare ShareOfRows(int32_t rows, int shares, int k);

// Host's thread, while every worker waits for a command (a hit: the cache is
// filled only once the step that computed it has collected every completion,
// and emptied before the next step starts). Copies `rows` rows of lineBytes,
// as CopyImage does; the workers take the shares but the first, the host's
// thread that one.
void CopyImageWithIdleWorkers(uint8_t* destination, const uint8_t* source, int32_t rows,
                              int32_t lineBytes);
