#include "workers/worker_channel.h"

#include <process.h>

#include "base/fatal_codes.h"
#include "base/fatal_error.h"
#include "workers/channel_code.h"

namespace {

// Auto-reset: the wait that sees a message takes it, with no further call of
// the system's; among several events, one wait for any takes only its own.
void CreateAutoResetEvent(KernelHandle& event) {
    event.Reset(CreateEventA(nullptr, FALSE, FALSE, nullptr));
    if (!event.valid()) {
        FatalError(FatalEventCreate, nullptr);
    }
}

// A wait that fails would leave both sides waiting for ever; end clearly
// instead. The worker's waits are alertable (see EndAtUnload): an
// asynchronous call that ran and returned is no message, so it waits again.
void CheckWait(DWORD result) {
    if (result != WAIT_OBJECT_0) {
        FatalError(FatalWaitFailed, nullptr);
    }
}

void WaitAlertable(const KernelHandle& event) {
    DWORD result;
    do {
        result = WaitForSingleObjectEx(event.get(), INFINITE, TRUE);
    } while (result == WAIT_IO_COMPLETION);
    CheckWait(result);
}

}  // namespace

void WorkerChannel::Start(CommandHandler* commandHandler) {
    handler = commandHandler;
    sent_.store(0, std::memory_order_relaxed);
    taken_ = 0;
    // Made unsignalled: the first message of either side sets its event.
    CreateAutoResetEvent(workerEvent);
    CreateAutoResetEvent(hostEvent);
    const uintptr_t thread = _beginthreadex(nullptr, 0, &ThreadEntry, this, 0, &threadId);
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
    CheckWait(WaitForSingleObject(threadHandle.get(), INFINITE));
    threadHandle.Reset();
    threadId = 0;
    workerEvent.Reset();
    hostEvent.Reset();
}

void WorkerChannel::EndAtUnload() {
    if (!threadHandle.valid()) {
        return;
    }
    // Once the host's event is set the worker waits in the system for its own
    // end, which nothing but the asynchronous call below brings: no code of
    // this module runs on it again, and it waits on none of the handles
    // closed here. ExitThread has an asynchronous call's shape (one word, the
    // system's calling convention); its exit code is the word, 0.
    PostToWorker(CodeEndAtUnload, 0);
    CheckWait(WaitForSingleObject(hostEvent.get(), INFINITE));
    const auto exitThread = reinterpret_cast<PAPCFUNC>(reinterpret_cast<void*>(&ExitThread));
    QueueUserAPC(exitThread, threadHandle.get(), 0);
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
    CheckWait(WaitForSingleObject(hostEvent.get(), INFINITE));
    ++taken_;
}

void WorkerChannel::SendToWorker(int32_t code, uint32_t value) {
    PostToWorker(code, value);
    WaitAtHost();
}

void WorkerChannel::SendToHost(int32_t code, uint32_t value) {
    toHost.code = code;
    toHost.value = value;
    NoteSent();
    DWORD result = SignalObjectAndWait(hostEvent.get(), workerEvent.get(), INFINITE, TRUE);
    while (result == WAIT_IO_COMPLETION) {
        result = WaitForSingleObjectEx(workerEvent.get(), INFINITE, TRUE);
    }
    CheckWait(result);
}

void WorkerChannel::WaitAtWorker() {
    WaitAlertable(workerEvent);
}

unsigned __stdcall WorkerChannel::ThreadEntry(void* channel) {
    static_cast<WorkerChannel*>(channel)->ThreadLoop();
    return 0;
}

void WorkerChannel::ThreadLoop() {
    WaitAtWorker();
    while (toWorker.code != CodeStop && toWorker.code != CodeEndAtUnload) {
        const ChannelMailbox completion = handler->HandleCommand();
        SendToHost(completion.code, completion.value);
    }
    if (toWorker.code == CodeEndAtUnload) {
        // Sets the host's event and waits for this thread's own end (the
        // current thread's pseudo-handle, which needs no closing) in one step
        // of the system's: the wait ends only with the thread, by the
        // ExitThread that the host hands it.
        NoteSent();
        SignalObjectAndWait(hostEvent.get(), GetCurrentThread(), INFINITE, TRUE);
        return;
    }
    // The stop is answered by the event alone; the host mailbox keeps what it held.
    NoteSent();
    SetEvent(hostEvent.get());
}
