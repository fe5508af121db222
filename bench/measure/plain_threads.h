// The machine's own scaling: the same frames dealt round to W copies of the
// body, each driven alone on a plain thread of its own, with no Brennik in
// between. What Brennik reaches is best read against this.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/measure/clip_driver.h"

namespace measure {

// The W copies: copy k is the rig's numbered body file k (tarvex.dll,
// tarvex-2.dll, ... of the W-worker rig), set up as settings say and warmed
// up with one frame (a plain copy has no blocks of Brennik's to commit).
// They are the very files the W-worker deliverable loads: the deliverable
// must not be loaded while they are.
class PlainThreads {
  public:
    PlainThreads(int workers, PictureSource& source, const BodySettings& settings);
    PlainThreads(const PlainThreads&) = delete;
    PlainThreads& operator=(const PlainThreads&) = delete;

    // "" when every copy is loaded and initialised, otherwise what went wrong.
    const std::string& Problem() const { return problem_; }

    // Thread k processes frames first + k, first + k + W, ... of the count
    // frames from first. With a wait, a thread of the host's own does the
    // host's busy wait of `wait` seconds once per frame, in order, each as
    // soon as its frame is done and the wait before it is over: the host's
    // work overlapped with the copies' as in a pipeline. The wall time from
    // the first frame's start to the end of the last frame and of the last
    // wait, in seconds.
    double Play(int32_t first, int32_t count, double wait);

  private:
    std::vector<std::unique_ptr<ClipDriver>> copies_;
    std::string problem_;
};

// One play of PlainThreads without a wait: frames FirstTimedFrame ..
// FirstTimedFrame + frames - 1, after a frame to warm up. Nullopt and problem
// when a copy cannot be driven.
std::optional<double> RunOnPlainThreads(int workers, PictureSource& source, int32_t frames,
                                        const BodySettings& settings, std::string& problem);

}  // namespace measure
