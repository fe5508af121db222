#include "parallel/worker_traffic.h"

#include <cstring>

#include "base/fatal_codes.h"
#include "base/fatal_error.h"
#include "base/image_rows.h"
#include "base/service_table.h"
#include "proxy/frame_cache_request.h"
#include "proxy/proxy_table.h"
#include "proxy/update_hold.h"
#include "workers/channel_code.h"
#include "workers/frame_worker.h"
#include "workers/service_call_record.h"

namespace {

// What the host's thread knows of each worker's command in flight.
struct WorkerTraffic {
    bool busy = false;
    LookaheadSlot* slot = nullptr;  // a processing command: the slot it computes
    bool sourcePending = false;     // its source is still to be taken
    bool pinned = false;            // it holds an address the frame service gave
    bool beingAnswered = false;     // its carried call is being answered now
    uint32_t deferredCall = 0;      // a call of the frame service not answered yet (below)
    int32_t result = 0;             // a lifecycle command's completion
};
WorkerTraffic Traffic[MaxWorkerSlots];

// Whether a worker other than `k` holds an address the frame service gave.
bool OtherPinned(int k) {
    for (int j = 0; j < WorkerCount; ++j) {
        if (j != k && Traffic[j].pinned) {
            return true;
        }
    }
    return false;
}

// A host that did not grant a frame for every body at once may drop a frame
// as soon as another is asked for: then one body at a time may hold an
// address the frame service gave, and the others' calls of it wait.
bool FrameServiceMustWait(int k) {
    return !HostKeepsEveryBodysFrames() && OtherPinned(k);
}
// At the plug-in's unload nothing more is asked of the host.
bool Unloading = false;

void MarkBusy(int k) {
    Traffic[k].busy = true;
    HeldUpdates.BeginWorkersBusy();
}

void MarkIdle(int k) {
    WorkerTraffic& t = Traffic[k];
    t.busy = false;
    t.slot = nullptr;
    t.sourcePending = false;
    t.pinned = false;
    HeldUpdates.EndWorkersBusy();
}

// Keeps the frame the worker computed in its slot, with the size and result
// the body left, its image in the slot's front block.
void FinishFrame(LookaheadSlot& slot, int32_t result) {
    const FrameProcInfo& done = slot.info;
    const int32_t lineBytes = done.LineBytes;
    bool whole = true;
    if (done.Image == slot.BackImage(lineBytes)) {
        // The body left its result in the other block: exchange the two
        // blocks instead of copying the image.
        slot.front.Swap(slot.back);
    } else if (done.Image != slot.FrontImage(lineBytes)) {
        // A buffer of the body's own: the host would read the frame from
        // there, so the frame kept is what lies there now (which may be
        // elsewhere in one of the slot's own blocks).
        whole = done.Image != nullptr && ImageFitsBlock(done.Height, lineBytes, slot.front.size());
        if (whole) {
            memmove(slot.FrontImage(lineBytes), done.Image,
                    static_cast<size_t>(done.Height) * static_cast<size_t>(lineBytes));
        }
    }
    slot.width = done.Width;
    slot.height = done.Height;
    slot.result = result;
    // Rows the body says it left beyond the block were never kept.
    slot.servable = whole && ImageFitsBlock(done.Height, lineBytes, slot.front.size());
    slot.worker = -1;
    if (slot.dropped) {
        slot.dropped = false;
        slot.state = LookaheadSlot::State::Free;
        slot.frame = -1;
    } else {
        slot.state = LookaheadSlot::State::Ready;
    }
}

// The worker's call made again on the host's thread through the proxy table.
// During a processing command services 180 and 200 go out with the
// FilterTable of the call that handed out the frame and the frame's
// HostHandle as their first two words, as for the main body. The worker's
// body takes the host's values and data block again before the answer goes
// back, as the body alone would read them after its call.
void AnswerServiceCall(int k, uint32_t value) {
    FrameWorker& worker = *WorkerSlots[k];
    WorkerTraffic& t = Traffic[k];
    // The record lies on the worker's stack, which waits until the answer is
    // posted; the host's thread changes only its own copy.
    ServiceCallRecord call = *reinterpret_cast<const ServiceCallRecord*>(value);
    FilterTable* table = worker.HostTable();
    uint32_t answer = 0;
    if (!Unloading) {
        if (t.slot != nullptr &&
            (call.offset == Service180Offset || call.offset == FrameServiceOffset)) {
            call.words[0] = reinterpret_cast<uint32_t>(table);
            call.words[1] = t.slot->info.HostHandle;
        }
        // The host may call into Brennik again from inside its service; this
        // worker waits for the answer meanwhile.
        t.beingAnswered = true;
        answer = CallProxyEntry(call.offset, call.words);
        t.beingAnswered = false;
        // An address in the host's frame cache is good while the host's call
        // lasts: that call waits until this worker has finished its frame.
        t.pinned = t.pinned || call.offset == FrameServiceOffset;
        // The host may have changed them from inside the service; the worker
        // waits for the answer, so its stores are the host's thread's to write.
        worker.body.TakeValuesAgain(*table);
    }
    worker.channel.PostToWorker(CodeServiceCall, answer);
}

// Answers the frame-service calls that waited, where they may go now.
void AnswerDeferredCalls() {
    for (int k = 0; k < WorkerCount; ++k) {
        WorkerTraffic& t = Traffic[k];
        if (t.deferredCall != 0 && !FrameServiceMustWait(k)) {
            const uint32_t value = t.deferredCall;
            t.deferredCall = 0;
            AnswerServiceCall(k, value);
        }
    }
}

// Does what worker k's message asks (the wait that saw its event took it).
void HandleMessage(int k) {
    WorkerChannel& channel = WorkerSlots[k]->channel;
    const int32_t code = channel.toHost.code;
    const uint32_t value = channel.toHost.value;
    WorkerTraffic& t = Traffic[k];
    switch (code) {
        case CodeServiceCall:
            if (!Unloading &&
                reinterpret_cast<const ServiceCallRecord*>(value)->offset == FrameServiceOffset &&
                FrameServiceMustWait(k)) {
                t.deferredCall = value;
                return;
            }
            AnswerServiceCall(k, value);
            return;
        case CodeSourceTaken:
            t.sourcePending = false;
            channel.PostToWorker(CodeSourceTaken, 0);
            return;
        case CodeProcess:
            if (t.slot != nullptr) {
                FinishFrame(*t.slot, static_cast<int32_t>(value));
            }
            MarkIdle(k);
            return;
        case CodeInit:
        case CodeUpdate:
            t.result = static_cast<int32_t>(value);
            MarkIdle(k);
            return;
        default:
            // The worker would wait for an answer nobody sends.
            FatalError(FatalUnknownMessage, nullptr);
    }
}

// Waits up to `timeout` for a message of any busy worker and handles it;
// false when no busy worker can send one or none came in time.
bool HandleMessageWithin(DWORD timeout) {
    AnswerDeferredCalls();
    HANDLE events[MaxWorkerSlots];
    int workers[MaxWorkerSlots];
    int count = 0;
    for (int k = 0; k < WorkerCount; ++k) {
        // A worker whose call is being answered, or waits, waits for that answer.
        if (Traffic[k].busy && !Traffic[k].beingAnswered && Traffic[k].deferredCall == 0) {
            events[count] = WorkerSlots[k]->channel.hostEvent.get();
            workers[count++] = k;
        }
    }
    if (count == 0) {
        return false;
    }
    // With several events set the lowest index wins, so lower workers are
    // answered first.
    const DWORD signalled =
        WaitForMultipleObjects(static_cast<DWORD>(count), events, FALSE, timeout);
    if (signalled == WAIT_TIMEOUT && timeout != INFINITE) {
        return false;
    }
    if (signalled >= static_cast<DWORD>(count)) {
        FatalError(FatalWorkerWait, nullptr);
    }
    WorkerSlots[workers[signalled]]->channel.TookMessage();
    HandleMessage(workers[signalled]);
    return true;
}

// Handles messages until done() holds, or until no worker that could send
// one is left (inside the answer to a worker's call, that worker sends
// nothing before the answer: an outer wait takes it up again).
template <typename Done>
void HandleUntil(Done done) {
    while (!done() && HandleNextMessage()) {
    }
}

}  // namespace

void DispatchFrame(int k, LookaheadSlot& slot, FilterTable* table, const uint8_t* source) {
    WorkerTraffic& t = Traffic[k];
    slot.state = LookaheadSlot::State::Computing;
    slot.worker = k;
    slot.dropped = false;
    MarkBusy(k);
    t.slot = &slot;
    t.sourcePending = source != nullptr;
    WorkerSlots[k]->PostProcess(table, &slot.info, source);
}

int32_t InitCopy(int k, FilterTable* table) {
    MarkBusy(k);
    WorkerSlots[k]->PostInit(table);
    AwaitIdle(k);
    return Traffic[k].result;
}

int32_t UpdateCopy(int k, FilterTable* table, int32_t argument) {
    MarkBusy(k);
    WorkerSlots[k]->PostUpdate(table, argument);
    AwaitIdle(k);
    return Traffic[k].result;
}

void HandleWaitingMessages() {
    AnswerDeferredCalls();
    // A worker counts its message before it sets the host's event: what the
    // counts show is there, or about to be, and nothing else is waited for.
    for (bool any = true; any;) {
        any = false;
        for (int k = 0; k < WorkerCount; ++k) {
            WorkerChannel& channel = WorkerSlots[k]->channel;
            if (Traffic[k].busy && !Traffic[k].beingAnswered && Traffic[k].deferredCall == 0 &&
                channel.MessageWaiting()) {
                channel.WaitAtHost();
                HandleMessage(k);
                any = true;
            }
        }
    }
}

bool HandleNextMessage() {
    return HandleMessageWithin(INFINITE);
}

bool WorkerBusy(int k) {
    return Traffic[k].busy;
}

bool AnyWorkerBusy() {
    for (int k = 0; k < WorkerCount; ++k) {
        if (Traffic[k].busy) {
            return true;
        }
    }
    return false;
}

int IdleFrameWorkers(int (&out)[MaxWorkerSlots]) {
    int count = 0;
    for (int k = 0; k < WorkerCount; ++k) {
        if (!Traffic[k].busy && WorkerSlots[k] != nullptr && WorkerSlots[k]->Usable()) {
            out[count++] = k;
        }
    }
    return count;
}

void AwaitIdle(int k) {
    HandleUntil([k] { return !Traffic[k].busy; });
}

void AwaitMainBodyFree() {
    HandleUntil([] { return !Traffic[0].busy || Traffic[0].beingAnswered; });
}

void DrainWorkers() {
    DropWindow();
    HandleUntil([] { return !AnyWorkerBusy(); });
}

bool FrameServiceAddressHeld() {
    for (int k = 0; k < WorkerCount; ++k) {
        if (Traffic[k].pinned) {
            return true;
        }
    }
    return false;
}

void AwaitFrameServiceFree() {
    if (!HostKeepsEveryBodysFrames()) {
        HandleUntil([] { return !FrameServiceAddressHeld(); });
    }
}

void EndOfHostCall() {
    HandleUntil([] {
        for (int k = 0; k < WorkerCount; ++k) {
            if (Traffic[k].sourcePending || Traffic[k].pinned || Traffic[k].deferredCall != 0) {
                return false;
            }
        }
        return true;
    });
}

void EndWorkersAtUnload() {
    Unloading = true;
    HandleUntil([] { return !AnyWorkerBusy(); });
    for (int k = 0; k < WorkerCount; ++k) {
        if (WorkerSlots[k] != nullptr) {
            WorkerSlots[k]->channel.EndAtUnload();
        }
    }
}
