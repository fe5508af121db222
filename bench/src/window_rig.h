// The plug-in folders of the window section. The build's rigs hold the
// standard test body, which has none of the further callbacks; the host's
// window callback is one of them. So each folder holds a deliverable beside
// the test body's variant that fills all seven (tarvex_allaux.dll), as
// tarvex.dll and as every numbered copy, the way a user installs a body.
#pragma once

#include <string>

#include "bench/measure/subjects.h"
#include "standin/temp_folder.h"

namespace bench {

// The body file the folders are made with.
constexpr const char* WindowBodyFile = "tarvex_allaux.dll";

// That body driven alone, from the build's folder of bodies.
measure::Subject WindowBodyAlone();

class WindowRig {
  public:
    // A fresh folder for the deliverable of `deliverable` (its label and
    // worker count; its file is the build's rig's).
    explicit WindowRig(const measure::Subject& deliverable);
    WindowRig(const WindowRig&) = delete;
    WindowRig& operator=(const WindowRig&) = delete;

    // "" when every file is in place, otherwise what is missing.
    const std::string& Problem() const { return problem_; }
    // The deliverable in this folder.
    const measure::Subject& Subject() const { return subject_; }

  private:
    standin::TempFolder folder_;
    measure::Subject subject_;
    std::string problem_;
};

}  // namespace bench
