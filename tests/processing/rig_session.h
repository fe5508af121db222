// A deliverable from its rig driven by the stand-in host, the body loaded
// alone as the reference it must agree with, and small views of the host's
// service log.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "standin/host.h"
#include "testbody/tarvex_probe.h"

namespace processing {

// What a test sets up before the first frame: the clip, values of the main
// table and per-frame deviations of the frame service.
struct ClipSetup {
    explicit ClipSetup(const standin::ClipFormat& format,
                       std::vector<std::pair<int, int32_t>> mainValues = {})
        : clip(format), values(std::move(mainValues)) {}
    standin::ClipFormat clip;
    std::vector<std::pair<int, int32_t>> values;
    std::map<int32_t, standin::FrameOverride> overrides;
};

// The clip most tests play: padded rows, enough frames for two steps of any
// build and a tail that runs directly.
standin::ClipFormat SmallClip(int32_t frameCount = 10);

// One frame as the host reads it back.
struct FrameOutput {
    int32_t result = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;
};

// The body "tarvex.dll" driven by the host on its own, frame by frame.
std::map<int32_t, FrameOutput> BodyAlone(const ClipSetup& setup,
                                         const std::vector<int32_t>& frames);

// Checks a frame's size and visible bytes against the body alone, and with
// ExpectSameFrame its result too.
void ExpectSameImage(const standin::ProcessResult& got, const FrameOutput& want);
void ExpectSameFrame(const standin::ProcessResult& got, const FrameOutput& want);

// Brennik of a given WorkerCount loaded from its rig. The exit callback runs
// when the session ends (unless the test ran it), so the plug-in always frees
// its body modules before it is unloaded itself.
class RigSession {
  public:
    RigSession(int workers, const ClipSetup& setup);
    ~RigSession();
    RigSession(const RigSession&) = delete;
    RigSession& operator=(const RigSession&) = delete;

    standin::Host& host() { return host_; }
    FilterTable* table() const { return host_.Table(); }
    int workers() const { return workers_; }
    bool loaded() const { return host_.Loaded() && mainProbe_ != nullptr; }

    void Init();
    void Exit();

    // The main body's probe, and that of numbered copy k + 1 (worker k, 1 <= k
    // < workers) while it is loaded.
    const tarvex::BodyProbe& MainProbe() const { return *mainProbe_; }
    const tarvex::BodyProbe* CopyProbe(int k) const;
    // Processing calls made so far by every body module of the session.
    int32_t BodyProcessCalls() const;
    int32_t CopyProcessCalls() const;

    // Processes the last frame, which runs the body on the host's thread, and
    // answers the service table the body saw in its FilterTable then.
    HostServiceTable* ServicesSeenByDirectFrame();

    // Whether an address lies inside the plug-in's module image.
    bool InPlugin(const void* address) const;

  private:
    int workers_;
    standin::Host host_;
    tarvex::BodyProbe* mainProbe_ = nullptr;
    bool exited_ = false;
};

// Test suites over the three deliverables are instantiated with these.
inline auto AllWorkerCounts() {
    return testing::Values(2, 3, 4);
}
std::string WorkersName(const testing::TestParamInfo<int>& info);

// The service calls logged from index `from` on.
std::vector<standin::ServiceCall> CallsSince(const standin::ServiceLog& log, size_t from);
size_t CountOffset(const std::vector<standin::ServiceCall>& calls, int offset);

inline uint32_t Word(const void* p) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p));
}

}  // namespace processing
