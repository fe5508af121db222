// Plays a Case through the stand-in host, on the body alone or through a
// deliverable's rig, and keeps what every processing call produced.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "standin/host.h"
#include "testbody/tarvex_probe.h"
#include "tests/fixture/session.h"
#include "tests/parallel/case_script.h"

namespace fixture {

// The deliverable of the N-worker build in its rig, beside tarvex.dll and
// its numbered copies; and the body on its own.
std::string RigPlugin(int workers);
std::string BodyAlone();

struct Outcome {
    int32_t frame = 0;
    int32_t result = 0;
    int32_t width = 0;
    int32_t height = 0;
    // Of the rows of LineBytes, padding included, that the host reads from
    // Image: Height rows, but no more than its buffer holds when Image names
    // one of the host's (a body may report rows it did not write); 0 when
    // Image is null or Height negative.
    uint64_t image = 0;
    bool inHostBuffers = false;    // Image names the host's Image or WorkImage buffer
    int bodyCalls = 0;             // processing calls that reached any body module
    size_t frameServices = 0;      // calls of the host's frame service (200)
    std::vector<int32_t> fetched;  // the frame each of those calls asked for, in order
    int32_t hostCacheFrames = 0;   // how many frames the host's cache holds after the call
};

// A session on one module, initialised with the case's clip and switches,
// that plays the case's actions; the exit call is made when it goes (a
// deliverable's worker threads must not outlive its module).
class CasePlayer {
  public:
    // workers: 0 for the body alone, else the deliverable's WorkerCount.
    CasePlayer(const std::string& modulePath, const Case& c, int workers);
    ~CasePlayer();
    CasePlayer(const CasePlayer&) = delete;
    CasePlayer& operator=(const CasePlayer&) = delete;

    standin::Host& Host() { return session_.host(); }
    bool Ready() { return session_.host().Loaded() && initialised_; }
    std::optional<int32_t> Exit();

    // Plays one action; a processing call (raw or not) answers its outcome.
    std::optional<Outcome> Play(const Action& a);

    // Probes of the body modules behind the host: the main body first, then
    // the numbered copies in worker order (valid between init and exit).
    const std::vector<tarvex::BodyProbe*>& Probes() const { return probes_; }
    int BodyCallsSoFar() const;

  private:
    fixture::Session session_;
    int workers_;
    bool initialised_ = false;
    bool exited_ = false;
    std::vector<tarvex::BodyProbe*> probes_;
    // Numbered copies loaded ahead of the plug-in (a case without the
    // data-block flag); freed after the exit call.
    std::vector<standin::Module> copiesWithoutFlag_;

    Outcome ProcessRaw(int32_t frame);
};

// Plays the whole case and makes the exit call.
std::vector<Outcome> RunCase(const std::string& modulePath, const Case& c, int workers);

// Compares a deliverable's run with the body's: equal bytes, sizes and
// results everywhere (a frame without source answers 0), the path of every
// call as expected (seen from the body calls it made), and the frame service
// asked first for the frames of `fetches`, in that order, then only by the
// bodies (as often per body call as the body alone asks).
void ExpectSameAsBody(const std::vector<Outcome>& body, const std::vector<Outcome>& plugin,
                      const std::vector<Path>& paths,
                      const std::vector<std::vector<int32_t>>& fetches, int workers);

// The frames the host's cache must hold for the case's bodies: with a
// temporal body of radius R, every worker's body holds 2R + 1 frames at once
// and the step its own WorkerCount source frames; 0 for any other body. The
// body alone needs its own 2R + 1 (workers 0).
int32_t HostCacheNeeded(const Case& c, int workers);

// Both runs of a case and the comparison; with a temporal body, also that
// the host's cache holds what each run needs from its first call on. The
// frame-cache requests themselves are not compared: Brennik asks for every
// worker at once, which the body alone never does.
void ExpectCaseHolds(const Case& c, int workers);

}  // namespace fixture
