// Memory: the frame blocks Brennik commits, computed and measured, and the
// peak working set of a process that plays a clip through each subject. Each
// figure comes from a fresh child process: a peak working set only grows, and
// Brennik sizes its blocks once per load.
#pragma once

#include <cstdint>

#include "bench/src/bench_options.h"

namespace bench {

// Frames the child processes after the measured first call.
constexpr int32_t MemoryFrames = 12;

// Prints the table; false when a child failed.
bool RunMemory(const Options& options);

// The child's side: drives subject number `subject` and writes its figures
// into reportPath. Returns the process exit code.
int MemoryChild(const Options& options, int subject, const char* reportPath);

}  // namespace bench
