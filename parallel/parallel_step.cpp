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

// The workers a step hands frames to: worker 0 (the main body) first, then
// every worker whose copy started, in slot order. A copy that refused to
// start takes no frames; the others carry the look-ahead.
struct StepWorkers {
    int count = 0;
    int slots[MaxWorkerSlots] = {};
};

StepWorkers UsableWorkers() {
    StepWorkers workers;
    for (int k = 0; k < WorkerCount; ++k) {
        if (WorkerSlots[k] != nullptr && WorkerSlots[k]->Usable()) {
            workers.slots[workers.count++] = k;
        }
    }
    return workers;
}

enum class StepOutcome {
    Ran,      // every worker computed its frame
    RunHere,  // nothing is computed ahead: the body runs on info, on the host's thread
};

// Serves the workers' calls on the host's thread until every worker of the
// step has completed its frame; each worker's result lands at its slot.
void CollectCompletions(const StepWorkers& workers, FilterTable* table, const FrameProcInfo* info,
                        int32_t (&results)[MaxWorkerSlots]) {
    int completed = 0;
    HANDLE events[MaxWorkerSlots];
    while (completed < workers.count) {
        for (int i = 0; i < workers.count; ++i) {
            events[i] = WorkerSlots[workers.slots[i]]->channel.hostEvent.get();
        }
        // With several events set the lowest index wins, so lower workers are
        // answered first.
        const DWORD signalled =
            WaitForMultipleObjects(static_cast<DWORD>(workers.count), events, FALSE, INFINITE);
        if (signalled >= static_cast<DWORD>(workers.count)) {
            FatalError(FatalWorkerWait, nullptr);
        }
        const int slot = workers.slots[signalled];
        FrameWorker& worker = *WorkerSlots[slot];
        WorkerChannel& channel = worker.channel;
        channel.WaitAtHost();
        const int32_t code = channel.toHost.code;
        const uint32_t value = channel.toHost.value;
        if (code == CodeProcess) {
            ++completed;
            results[slot] = static_cast<int32_t>(value);
        } else if (code == CodeServiceCall) {
            AnswerServiceCall(worker, value, table, &info->HostHandle);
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
        if (copy.Image == nullptr || !ImageFitsBlock(copy.Height, lineBytes, entry.front.size())) {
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
StepOutcome FetchAndRun(const StepWorkers& workers, FilterTable* table, FrameProcInfo* info,
                        const FrameProcInfo& entryInfo, int32_t (&results)[MaxWorkerSlots]) {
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
    for (int i = 1; i < workers.count; ++i) {
        const LookaheadEntry& entry = EntryOfWorker(workers.slots[i]);
        FrameProcInfo& copy = copies[i];
        copy = *info;
        copy.Frame = first + i;
        sources[i] =
            FetchSourceFrame(table, copy.HostHandle, copy.Frame, &copy.Width, &copy.Height);
        // A frame the blocks cannot hold, or one the host cannot give, is not
        // computed ahead: the requested frame runs directly.
        if (sources[i] == nullptr || !ImageFitsBlock(copy.Height, lineBytes, entry.front.size())) {
            if (workersCopy) {
                CopyImage(info->Image, sources[0], info->Height, lineBytes);
            }
            return StepOutcome::RunHere;
        }
        copy.Image = entry.FrontImage(lineBytes);
        copy.WorkImage = entry.BackImage(lineBytes);
        if (!workersCopy) {
            CopyImage(copy.Image, sources[i], copy.Height, lineBytes);
        }
    }

    // Taken before the workers start and read them: what they can see of the
    // host's call, to be compared on every later hit.
    const bool inputsKept = KeepStepInputs(*table, entryInfo);
    WorkerSlots[0]->PostProcess(table, info, workersCopy ? sources[0] : nullptr);
    for (int i = 1; i < workers.count; ++i) {
        WorkerSlots[workers.slots[i]]->PostProcess(table, &copies[i],
                                                   workersCopy ? sources[i] : nullptr);
    }
    CollectCompletions(workers, table, info, results);
    if (inputsKept) {
        for (int i = 1; i < workers.count; ++i) {
            KeepFrameAhead(workers.slots[i], copies[i], results[workers.slots[i]]);
        }
    }
    return StepOutcome::Ran;
}

}  // namespace

int32_t StepFrames() {
    return UsableWorkers().count;
}

int32_t RunParallelStep(FilterTable* table, FrameProcInfo* info, const FrameProcInfo& entryInfo) {
    const StepWorkers workers = UsableWorkers();
    // Before init, after exit, or with every copy refused there is nobody to
    // compute ahead.
    if (workers.count < 2 || workers.slots[0] != 0 || !EveryPairHeld()) {
        return RunDirectPath(table, info);
    }
    int32_t results[MaxWorkerSlots] = {};
    StepOutcome outcome;
    {
        WorkersBusy busy;
        outcome = FetchAndRun(workers, table, info, entryInfo, results);
    }
    return outcome == StepOutcome::Ran ? results[0] : Plugin.saved.process(table, info);
}
