#include "parallel/parallel_step.h"

#include "base/build_config.h"
#include "base/fatal_codes.h"
#include "base/fatal_error.h"
#include "base/plugin_state.h"
#include "parallel/direct_path.h"
#include "parallel/lookahead_cache.h"
#include "parallel/request_answer.h"
#include "parallel/source_frames.h"
#include "workers/channel_code.h"
#include "workers/frame_worker.h"

namespace {

bool WorkersRunning() {
    for (int k = 0; k < WorkerCount; ++k) {
        if (!RequireWorker(k).channel.started()) {
            return false;
        }
    }
    return true;
}

bool BlocksPresent() {
    for (int e = 0; e < WorkerCount - 1; ++e) {
        if (FrontBuffers[e].get() == nullptr || BackBuffers[e].get() == nullptr) {
            return false;
        }
    }
    return true;
}

// Serves the workers' requests on the host's thread until every worker has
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
        WorkerChannel& channel = WorkerSlots[signalled]->channel;
        channel.WaitAtHost();
        const int32_t code = channel.hostCode;
        const uint32_t value = channel.hostValue;
        if (code == CodeProcess) {
            ++completed;
            results[signalled] = static_cast<int32_t>(value);
        } else {
            AnswerRequest(channel, code, value, table, info->HostHandle);
        }
    }
}

}  // namespace

int32_t RunParallelStep(FilterTable* table, FrameProcInfo* info,
                        const CallGeometry& entryGeometry) {
    // Before init there are no worker threads to hand frames to.
    if (!WorkersRunning() || !BlocksPresent()) {
        return RunDirectPath(table, info);
    }
    const int32_t first = info->Frame;
    const int32_t lineBytes = info->LineBytes;

    const uint8_t* source =
        FetchSourceFrame(table, info->HostHandle, first, &FrameWidths[0], &FrameHeights[0]);
    info->Width = FrameWidths[0];
    info->Height = FrameHeights[0];
    if (source == nullptr) {
        return 0;
    }
    CopyImage(info->Image, source, info->Height, lineBytes);

    FrameProcInfo copies[MaxWorkerSlots];
    for (int k = 1; k < WorkerCount; ++k) {
        FrameProcInfo& copy = copies[k];
        copy = *info;
        copy.Frame = first + k;
        const uint8_t* ahead =
            FetchSourceFrame(table, copy.HostHandle, copy.Frame, &FrameWidths[k], &FrameHeights[k]);
        copy.Width = FrameWidths[k];
        copy.Height = FrameHeights[k];
        // A frame the blocks cannot hold, or one the host cannot give, is not
        // computed ahead: the requested frame, already in place, runs directly.
        if (ahead == nullptr ||
            !ImageFitsBlock(copy.Height, lineBytes, FrontBuffers[k - 1].size())) {
            return SavedProcessCallback(table, info);
        }
        copy.Image = FrontBuffers[k - 1].get() + BlockLeadRows * lineBytes;
        copy.WorkImage = BackBuffers[k - 1].get() + BlockLeadRows * lineBytes;
        CopyImage(copy.Image, ahead, copy.Height, lineBytes);
    }

    // Taken before the workers start and read them: what they can see of the
    // host's table, to be compared on every later hit.
    const bool inputsKept = KeepStepInputs(*table, entryGeometry);
    WorkerSlots[0]->PostProcess(table, info);
    for (int k = 1; k < WorkerCount; ++k) {
        WorkerSlots[k]->PostProcess(table, &copies[k]);
    }
    int32_t results[MaxWorkerSlots] = {};
    CollectCompletions(table, info, results);
    if (!inputsKept) {
        return results[0];
    }

    for (int k = 1; k < WorkerCount; ++k) {
        const FrameProcInfo& copy = copies[k];
        CachedFrames[k - 1] = copy.Frame;
        CachedResults[k - 1] = results[k];
        FrameWidths[k] = copy.Width;
        FrameHeights[k] = copy.Height;
        // The body left its result in the other block: exchange the two blocks
        // instead of copying the image.
        if (copy.Image != FrontBuffers[k - 1].get() + BlockLeadRows * lineBytes) {
            FrontBuffers[k - 1].Swap(BackBuffers[k - 1]);
        }
    }
    return results[0];
}
