// Clips and switches shared by the tests of the parallel step.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/fixture/clip.h"
#include "tests/fixture/worker_counts.h"
#include "tests/parallel/case_script.h"

namespace fixture {

// Switches every case starts from: results that differ per frame (so a
// result from the wrong frame or worker shows) and a tint.
std::vector<std::pair<int, int32_t>> BaseValues();

// A case on a small clip with the base switches and no script yet.
Case SmallCase(const char* name, int32_t frameCount);

// The clip of most cases: three steps of `workers` frames and two more, so
// that the clip's end, where no step fits, is reached too.
int32_t ClipFor(int workers);

// Frames from to to (inclusive), in either direction.
std::vector<int32_t> Frames(int32_t from, int32_t to);

}  // namespace fixture
