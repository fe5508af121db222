/*
 * Runs one worker thread and passes single messages between it and the host's thread. Start
 * creates the two events and the thread, which then waits in ThreadLoop and hands each message to
 * the handler until CodeStop arrives. A Send method is a post followed by a wait on the sender's
 * own event. A mailbox holds one message, so a side must have its answer before it posts again.
 */
#include "workers/worker_channel.h"

#include <process.h>

#include "base/fatal_codes.h"
#include "base/fatal_error.h"
#include "workers/channel_code.h"

namespace {

void CreateManualResetEvent(KernelHandle& event) {
    // Manual reset, initially unset: a set event stays set until WaitAndReset clears it, so a post
    // that comes before the wait is not lost.
    event.Reset(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    if (!event.valid()) {
        FatalError(FatalEventCreate, nullptr);
    }
}

// A wait that fails would leave both sides waiting for ever; end clearly instead.
void WaitAndReset(const KernelHandle& event) {
    if (WaitForSingleObject(event.get(), INFINITE) != WAIT_OBJECT_0) {
        FatalError(FatalWaitFailed, nullptr);
    }
    ResetEvent(event.get());
}

}  // namespace

void WorkerChannel::Start(CommandHandler* commandHandler) {
    // The handler and both events must be in place before the thread starts, because ThreadLoop
    // uses them at once.
    handler = commandHandler;
    CreateManualResetEvent(workerEvent);
    CreateManualResetEvent(hostEvent);
    ResetEvent(workerEvent.get());
    ResetEvent(hostEvent.get());

    const uintptr_t thread = _beginthreadex(nullptr, 0, &ThreadEntry, this, 0, &threadId);
    // _beginthreadex returns 0 on failure, which Reset turns into the empty handle tested below.
    threadHandle.Reset(reinterpret_cast<HANDLE>(thread));
    if (!threadHandle.valid()) {
        FatalError(FatalThreadStart, nullptr);
    }
}

void WorkerChannel::Stop() {
    // A channel that never started has no thread to end.
    if (!threadHandle.valid()) {
        return;
    }
    SendToWorker(CodeStop, 0);
    // The worker answers the stop just before it ends, so the thread itself is awaited before the
    // events it uses are closed.
    WaitForSingleObject(threadHandle.get(), INFINITE);
    threadHandle.Reset();
    threadId = 0;
    workerEvent.Reset();
    hostEvent.Reset();
}

bool WorkerChannel::OnWorkerThread() const {
    return threadHandle.valid() && GetCurrentThreadId() == threadId;
}

void WorkerChannel::PostToWorker(int32_t code, uint32_t value) {
    // The mailbox is filled before the event is set, or the worker could wake and read the
    // previous message.
    toWorker.code = code;
    toWorker.value = value;
    SetEvent(workerEvent.get());
}

void WorkerChannel::WaitAtHost() {
    WaitAndReset(hostEvent);
}

void WorkerChannel::SendToWorker(int32_t code, uint32_t value) {
    PostToWorker(code, value);
    WaitAtHost();
}

void WorkerChannel::PostToHost(int32_t code, uint32_t value) {
    toHost.code = code;
    toHost.value = value;
    SetEvent(hostEvent.get());
}

void WorkerChannel::WaitAtWorker() {
    WaitAndReset(workerEvent);
}

void WorkerChannel::SendToHost(int32_t code, uint32_t value) {
    PostToHost(code, value);
    WaitAtWorker();
}

unsigned __stdcall WorkerChannel::ThreadEntry(void* channel) {
    static_cast<WorkerChannel*>(channel)->ThreadLoop();
    return 0;
}

void WorkerChannel::ThreadLoop() {
    for (;;) {
        WaitAtWorker();
        if (toWorker.code == CodeStop) {
            break;
        }
        if (handler != nullptr) {
            handler->HandleCommand();
        }
    }
    // The stop is answered by the event alone; the host mailbox keeps what it held.
    SetEvent(hostEvent.get());
}
