#include "parallel/lookahead_run.h"

#include "base/build_config.h"
#include "base/fatal_codes.h"
#include "base/fatal_error.h"
#include "base/image_rows.h"
#include "parallel/lookahead_cache.h"
#include "parallel/source_frames.h"
#include "parallel/step_inputs.h"
#include "parallel/worker_traffic.h"
#include "proxy/frame_cache_request.h"
#include "workers/frame_worker.h"

namespace {

int FrameWorkersNow() {
    int count = 0;
    for (int k = 0; k < WorkerCount; ++k) {
        count += WorkerSlots[k] != nullptr && WorkerSlots[k]->Usable() ? 1 : 0;
    }
    return count;
}

// The frames the window holds, but for `leaving`'s once it is ready: the call
// for it copies it out now.
int32_t FramesInWindow(int32_t leaving) {
    int32_t count = 0;
    for (int i = 0; i < UsedSlots; ++i) {
        const LookaheadSlot& slot = Lookahead.slots[i];
        const bool ready = slot.state == LookaheadSlot::State::Ready;
        count += slot.state != LookaheadSlot::State::Free && !slot.dropped &&
                         !(ready && slot.frame == leaving)
                     ? 1
                     : 0;
    }
    return count;
}

// What the latest top-up met at the frame it could not hand out.
struct Refusal {
    int32_t frame = -1;
    const uint8_t* source = nullptr;  // null: the frame service gave none
    int32_t width = 0;
    int32_t height = 0;
};

// Hands the next frames to the idle workers while the window has room for
// them. A frame the host cannot give, or whose image does not fit the blocks,
// ends the window there: the frames from it on are computed when asked for.
void TopUp(FilterTable* table, const FrameProcInfo& entryInfo, int32_t requested,
           Refusal& refusal) {
    int idle[MaxWorkerSlots];
    const int idleCount = IdleFrameWorkers(idle);
    const int32_t reach = WindowReach();
    const int32_t lineBytes = entryInfo.LineBytes;
    // An address the frame service gave lies in the host's frame cache and is
    // good while its frame stays there and the host's call lasts: the worker
    // copies its own source, and the call waits for that (EndOfHostCall). The
    // host was asked, at the start of this call, to keep a frame for every
    // worker and every frame each body may hold on top of them
    // (RequestFrameCache), so no fetch, the bodies' own included, can push a
    // source out before its worker has copied it. A host that refused that
    // many has each source copied here, before the next fetch.
    const bool workersCopy = HostKeepsEveryBodysFrames();
    if (!workersCopy && FrameServiceAddressHeld()) {
        return;  // handed out once no body holds a frame the host may drop
    }
    for (int i = 0;
         i < idleCount && Lookahead.next < Lookahead.end && FramesInWindow(requested) < reach;) {
        LookaheadSlot* slot = FreeSlot();
        if (slot == nullptr) {
            return;
        }
        const int32_t frame = Lookahead.next;
        slot->info = entryInfo;
        slot->info.Frame = frame;
        const uint8_t* source = FetchSourceFrame(table, entryInfo.HostHandle, frame,
                                                 &slot->info.Width, &slot->info.Height);
        if (source == nullptr ||
            !ImageFitsBlock(slot->info.Height, lineBytes, slot->front.size())) {
            refusal = {frame, source, slot->info.Width, slot->info.Height};
            Lookahead.end = frame;
            return;
        }
        slot->frame = frame;
        slot->info.Image = slot->FrontImage(lineBytes);
        slot->info.WorkImage = slot->BackImage(lineBytes);
        if (!workersCopy) {
            CopyImage(slot->info.Image, source, slot->info.Height, lineBytes);
            source = nullptr;
        }
        DispatchFrame(idle[i++], *slot, table, source);
        ++Lookahead.next;
    }
}

void Serve(LookaheadSlot& slot, FrameProcInfo* info, int32_t* result) {
    CopyImageForTheHost(info->Image, slot.FrontImage(info->LineBytes), slot.height,
                        info->LineBytes);
    info->Width = slot.width;
    info->Height = slot.height;
    *result = slot.result;
    slot.state = LookaheadSlot::State::Free;
    slot.frame = -1;
}

// The window from `frame` on, computed with the inputs the table and entryInfo
// hold now; false when they cannot be kept to check later calls against.
bool OpenWindow(const FilterTable& table, const FrameProcInfo& entryInfo, int32_t frame) {
    DropWindow();
    // The workers' stores hold ValueStoreCapacity values of each array: a
    // host with more is beyond what Brennik provides for, and says so.
    if (table.ValueCountA < 0 || table.ValueCountA > ValueStoreCapacity) {
        FatalError(FatalValueCountA, nullptr);
    }
    if (table.ValueCountB < 0 || table.ValueCountB > ValueStoreCapacity) {
        FatalError(FatalValueCountB, nullptr);
    }
    if (!KeepStepInputs(table, entryInfo)) {
        return false;
    }
    Lookahead.open = true;
    Lookahead.next = frame;
    Lookahead.end = entryInfo.FrameCount;
    return true;
}

}  // namespace

int32_t WindowReach() {
    const int workers = FrameWorkersNow();
    const int32_t reach = WindowFramesFor(workers);
    return workers < 2 ? 0 : (reach < UsedSlots ? reach : UsedSlots);
}

WindowAnswer ServeFromWindow(FilterTable* table, FrameProcInfo* info,
                             const FrameProcInfo& entryInfo, bool mayOpen) {
    const int32_t frame = info->Frame;
    WindowAnswer answer;
    // Frames computed with other inputs than this call's are never served.
    if (Lookahead.open && !SameStepInputs(*table, entryInfo)) {
        DropWindow();
    }
    DropFramesBefore(frame);
    if (Lookahead.open && FindFrame(frame) == nullptr && Lookahead.next != frame) {
        // The window holds nothing of the frame, nor is it the next one to
        // hand out: it starts again from here.
        DropWindow();
    }
    if (!Lookahead.open && (!mayOpen || !OpenWindow(*table, entryInfo, frame))) {
        return answer;
    }
    Refusal refusal;
    for (;;) {
        TopUp(table, entryInfo, frame, refusal);
        LookaheadSlot* slot = FindFrame(frame);
        if (slot == nullptr) {
            if (refusal.frame == frame) {
                answer.outcome =
                    refusal.source == nullptr ? WindowOutcome::NoSource : WindowOutcome::TooLarge;
                answer.source = refusal.source;
                if (refusal.source != nullptr) {
                    info->Width = refusal.width;
                    info->Height = refusal.height;
                }
                return answer;
            }
            if (frame >= Lookahead.end || Lookahead.next != frame) {
                return answer;
            }
            // Waiting for a worker or a slot to come free.
        } else if (slot->state == LookaheadSlot::State::Ready) {
            if (!slot->servable) {
                // Rows the body reported past its block: computed again here.
                slot->state = LookaheadSlot::State::Free;
                slot->frame = -1;
                return answer;
            }
            Serve(*slot, info, &answer.result);
            answer.outcome = WindowOutcome::Served;
            TopUp(table, entryInfo, frame, refusal);
            return answer;
        }
        if (!HandleNextMessage()) {
            return answer;
        }
    }
}

bool ServeReadyFrame(const FilterTable& table, FrameProcInfo* info, const FrameProcInfo& entryInfo,
                     int32_t* result) {
    LookaheadSlot* slot = FindFrame(info->Frame);
    if (!Lookahead.open || slot == nullptr || slot->state != LookaheadSlot::State::Ready ||
        !slot->servable || !SameStepInputs(table, entryInfo)) {
        return false;
    }
    Serve(*slot, info, result);
    return true;
}
