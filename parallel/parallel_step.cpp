#include "parallel/parallel_step.h"

#include <cstring>

#include "base/build_config.h"
#include "base/fatal_codes.h"
#include "base/fatal_error.h"
#include "base/plugin_state.h"
#include "parallel/direct_path.h"
#include "parallel/lookahead_cache.h"
#include "parallel/request_answer.h"
#include "parallel/source_frames.h"
#include "parallel/step_inputs.h"
#include "proxy/frame_cache_request.h"
#include "proxy/update_hold.h"
#include "workers/channel_code.h"
#include "workers/frame_worker.h"

namespace {

bool WorkersRunning() {
    for (int k = 0; k < WorkerCount; ++k) {
        if (WorkerSlots[k] == nullptr || !WorkerSlots[k]->channel.started()) {
            return false;
        }
    }
    return true;
}

// From the step's first host call to its last completion the workers' bodies
// are, or are about to be, busy: an update the host sends meanwhile waits, and
// is delivered as the step ends (which empties the cache of what it kept).
class StepInProgress {
  public:
    StepInProgress() { HeldUpdates.BeginStep(); }
    ~StepInProgress() {
        HeldUpdates.EndStep();
        HeldUpdates.DeliverIfIdle();
    }
    StepInProgress(const StepInProgress&) = delete;
    StepInProgress& operator=(const StepInProgress&) = delete;
};

enum class StepOutcome {
    Ran,      // every worker computed its frame
    RunHere,  // nothing is computed ahead: the body runs on info, on the host's thread
};

// Serves the workers' calls on the host's thread until every worker has
// completed its frame; each worker's result lands at its index.
void CollectCompletions(FilterTable* table, const FrameProcInfo* info,
                        int32_t (&results)[MaxWorkerSlots]) {
    int completed = 0;
    HANDLE events[MaxWorkerSlots];
    while (completed < WorkerCount) {
        for (int k = 0; k < WorkerCount; ++k) {
            events[k] = WorkerSlots[k]->channel.hostEvent.get();
        }
        // With several events set the lowest index wins, so lower workers are
        // answered first.
        const DWORD signalled = WaitForMultipleObjects(WorkerCount, events, FALSE, INFINITE);
        if (signalled >= static_cast<DWORD>(WorkerCount)) {
            FatalError(FatalWorkerWait, nullptr);
        }
        FrameWorker& worker = *WorkerSlots[signalled];
        WorkerChannel& channel = worker.channel;
        channel.WaitAtHost();
        const int32_t code = channel.toHost.code;
        const uint32_t value = channel.toHost.value;
        if (code == CodeProcess) {
            ++completed;
            results[signalled] = static_cast<int32_t>(value);
        } else if (code == CodeServiceCall) {
            AnswerServiceCall(worker, value, table, info->HostHandle);
        } else {
            // The worker would wait for an answer nobody sends.
            FatalError(FatalUnknownMessage, nullptr);
        }
    }
}

// Keeps worker k's frame, with the size and result the body left, in the
// worker's entry, its image in the entry's front block.
void KeepFrameAhead(int k, const FrameProcInfo& copy, int32_t result) {
    LookaheadEntry& entry = EntryOfWorker(k);
    const int32_t lineBytes = copy.LineBytes;
    if (copy.Image == entry.BackImage(lineBytes)) {
        // The body left its result in the other block: exchange the two
        // blocks instead of copying the image.
        entry.front.Swap(entry.back);
    } else if (copy.Image != entry.FrontImage(lineBytes)) {
        // A buffer of the body's own: the host would read the frame from
        // there, so the frame kept is what lies there now (which may be
        // elsewhere in one of the worker's own blocks).
        if (copy.Image == nullptr || copy.Height < 0 ||
            !ImageFitsBlock(copy.Height, lineBytes, entry.front.size())) {
            return;
        }
        memmove(entry.FrontImage(lineBytes), copy.Image,
                static_cast<size_t>(copy.Height) * static_cast<size_t>(lineBytes));
    }
    entry.frame = copy.Frame;
    entry.width = copy.Width;
    entry.height = copy.Height;
    entry.result = result;
}

// Fetches every frame of the step, runs the workers and keeps what they
// computed ahead. info holds the requested frame's source when it answers
// RunHere after the first fetch.
StepOutcome FetchAndRun(FilterTable* table, FrameProcInfo* info, const FrameProcInfo& entryInfo,
                        int32_t (&results)[MaxWorkerSlots]) {
    const int32_t first = info->Frame;
    const int32_t lineBytes = info->LineBytes;
    // Each worker copies its own source into its Image, all at once, instead
    // of the host's thread copying one after the other before any starts. An
    // address the frame service gave lies in the host's frame cache and is
    // good while its frame stays there: the host was asked, at the start of
    // this call, to keep this step's WorkerCount frames and every frame each
    // body may hold on top of them (RequestFrameCache), so no fetch of this
    // step, the bodies' own included, can push a source out before its worker
    // has copied it. A host that refused that many copies on this thread.
    const bool workersCopy = HostKeepsEveryBodysFrames();
    const uint8_t* sources[MaxWorkerSlots] = {};
    sources[0] = FetchSourceFrame(table, info->HostHandle, first, &info->Width, &info->Height);
    if (sources[0] == nullptr) {
        // The body alone would work on the image the host's call holds.
        info->Width = entryInfo.Width;
        info->Height = entryInfo.Height;
        return StepOutcome::RunHere;
    }
    if (!workersCopy) {
        CopyImage(info->Image, sources[0], info->Height, lineBytes);
    }

    FrameProcInfo copies[MaxWorkerSlots];
    for (int k = 1; k < WorkerCount; ++k) {
        const LookaheadEntry& entry = EntryOfWorker(k);
        FrameProcInfo& copy = copies[k];
        copy = *info;
        copy.Frame = first + k;
        sources[k] =
            FetchSourceFrame(table, copy.HostHandle, copy.Frame, &copy.Width, &copy.Height);
        // A frame the blocks cannot hold, or one the host cannot give, is not
        // computed ahead: the requested frame runs directly.
        if (sources[k] == nullptr || !ImageFitsBlock(copy.Height, lineBytes, entry.front.size())) {
            if (workersCopy) {
                CopyImage(info->Image, sources[0], info->Height, lineBytes);
            }
            return StepOutcome::RunHere;
        }
        copy.Image = entry.FrontImage(lineBytes);
        copy.WorkImage = entry.BackImage(lineBytes);
        if (!workersCopy) {
            CopyImage(copy.Image, sources[k], copy.Height, lineBytes);
        }
    }

    // Taken before the workers start and read them: what they can see of the
    // host's call, to be compared on every later hit.
    const bool inputsKept = KeepStepInputs(*table, entryInfo);
    WorkerSlots[0]->PostProcess(table, info, workersCopy ? sources[0] : nullptr);
    for (int k = 1; k < WorkerCount; ++k) {
        WorkerSlots[k]->PostProcess(table, &copies[k], workersCopy ? sources[k] : nullptr);
    }
    CollectCompletions(table, info, results);
    if (inputsKept) {
        for (int k = 1; k < WorkerCount; ++k) {
            KeepFrameAhead(k, copies[k], results[k]);
        }
    }
    return StepOutcome::Ran;
}

}  // namespace

int32_t RunParallelStep(FilterTable* table, FrameProcInfo* info, const FrameProcInfo& entryInfo) {
    // Before init there are no worker threads to hand frames to.
    if (!WorkersRunning() || !EveryPairHeld()) {
        return RunDirectPath(table, info);
    }
    int32_t results[MaxWorkerSlots] = {};
    StepOutcome outcome;
    {
        StepInProgress step;
        outcome = FetchAndRun(table, info, entryInfo, results);
    }
    return outcome == StepOutcome::Ran ? results[0] : Plugin.saved.process(table, info);
}
