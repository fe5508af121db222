// How the demo sets the test body up, in one place for every run of it.
#pragma once

#include <cstdint>

#include "bench/measure/clip_driver.h"

namespace demo {

// The given workload, no fine pattern mixed in from ValuesB and the data
// block, and by default the visible mode: the output shows the blurred
// picture. Without it every bit of every byte comes from the full mix.
inline measure::BodySettings DemoBody(int32_t workload, bool visible = true) {
    measure::BodySettings b;
    b.workload = workload;
    b.plainMix = true;
    b.visible = visible;
    return b;
}

}  // namespace demo
