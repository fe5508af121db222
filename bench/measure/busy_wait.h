// The host's own work between its processing calls (the other filters of its
// chain, showing or encoding the frame), stood in for by a spin on the
// performance counter: it keeps the host's thread busy for the time asked,
// where a Sleep would hand the processor back and wake late.
#pragma once

namespace measure {

// Spins until `seconds` have passed since `from` (a NowSeconds reading);
// returns at once when they already have. Returns the time it ended.
double BusyWaitUntil(double from, double seconds);

}  // namespace measure
