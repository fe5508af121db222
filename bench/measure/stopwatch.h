// Wall-clock time from the performance counter, the finest clock Windows has.
#pragma once

#include <cstdint>

namespace measure {

// Seconds since an arbitrary fixed point; only differences mean anything.
double NowSeconds();

class Stopwatch {
  public:
    Stopwatch() : start_(NowSeconds()) {}
    double Seconds() const { return NowSeconds() - start_; }

  private:
    double start_;
};

}  // namespace measure
