// A case for the parallel step: a clip, the body's switches and a script of
// host calls. The same case is played once on the body alone and once through
// a deliverable, and the two runs must agree frame for frame.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "standin/clip_format.h"
#include "standin/frame_source.h"

namespace fixture {

struct Action {
    enum class Kind {
        Process,        // a processing call for frame
        SetValueA,      // ValuesA[index] := value in the host's table
        SetValueB,      // ValuesB[index] := value
        Update,         // an update call with argument value
        Format,         // the host's clip changes to format (no update call)
        RawProcess,     // a processing call on buffers of the test's own, for
                        // geometries too large for the stand-in host's buffers
        SetBlockByte,   // byte index of the host table's DataBlock := value
        EditClip,       // the host's source frames change, as an edit of the clip
                        // does, with no word to the filter
        SetOpaqueByte,  // byte index of every later FrameProcInfo (an opaque one) := value
    };
    Kind kind = Kind::Process;
    int32_t frame = 0;
    int index = 0;
    int32_t value = 0;
    standin::ClipFormat format{};
};

Action Process(int32_t frame);
Action SetValueA(int index, int32_t value);
Action SetValueB(int index, int32_t value);
Action Update(int32_t argument);
Action Format(const standin::ClipFormat& format);
Action RawProcess(int32_t frame);
Action SetBlockByte(int index, uint8_t value);
Action EditClip();
Action SetOpaqueByte(int offset, uint8_t value);

struct Case {
    std::string name;
    standin::ClipFormat format;
    std::vector<std::pair<int, int32_t>> valuesA;  // set before init
    std::map<int32_t, standin::FrameOverride> overrides;
    std::vector<Action> script;
    // The first processing call asks for blocks that cannot be committed.
    bool blocksFail = false;
    // False: every body module's table goes without the data-block flag from
    // before init on, so no body sees the host's block.
    bool dataBlockFlag = true;
};

// Appends a processing call for each frame.
void AppendFrames(Case& c, const std::vector<int32_t>& frames);

// How the deliverable is expected to answer a processing call.
enum class Path {
    Hit,       // served from the look-ahead cache: no body call, the result kept with it
    Step,      // a parallel step: every worker's body runs once
    Direct,    // the body runs once on the host's thread (end of clip)
    Fallback,  // a step that cannot compute ahead: the requested frame runs directly
    NoFrame,   // no source image for the requested frame: the body runs on the host's image
};

const char* PathName(Path p);
// Body processing calls that the path makes with `workers` workers.
int BodyCallsOf(Path p, int workers);

// The paths of the case's processing calls (raw ones included), from the
// rules of the processing hook: a cache of the frames computed ahead, emptied
// by every miss and every update, served only while the clip, both value
// arrays and (with its flag) the data block are as the step's call had them,
// and never to a call for the same frame as the call before it; a step needs
// a call that moves forward (the first, or one at most WorkerCount frames
// after the one before), WorkerCount frames left, every frame ahead available
// and within the blocks sized on the first call.
// With `fetches`, also the frames Brennik itself asks of the host's frame
// service in each of those calls, in order: the requested frame, then for a
// step the frames ahead up to the first one that cannot be computed ahead. A
// fallback runs the frame already fetched; it never asks for it again.
std::vector<Path> ExpectedPaths(const Case& c, int workers,
                                std::vector<std::vector<int32_t>>* fetches = nullptr);

}  // namespace fixture
