// One worker thread and the two one-message mailboxes that join it to the
// host's thread. The sides take turns: each writes its mailbox, then sets the
// other side's event; each waits for its own event and resets it before reading.
// There is no lock, no queue, no time-out and no polling.
#pragma once

#include <cstdint>

#include "base/owners.h"

// One message: a code (the channel's CodeStop or a code of its user's) and
// one word that goes with it.
struct ChannelMailbox {
    int32_t code = 0;
    uint32_t value = 0;
};

class CommandHandler {
  public:
    // Runs on the worker thread for every message whose code is not CodeStop.
    virtual void HandleCommand() = 0;

  protected:
    ~CommandHandler() = default;
};

class WorkerChannel {
  public:
    // Host's thread.
    void Start(CommandHandler* commandHandler);
    void Stop();
    void PostToWorker(int32_t code, uint32_t value);
    void WaitAtHost();
    void SendToWorker(int32_t code, uint32_t value);

    // Worker thread.
    void PostToHost(int32_t code, uint32_t value);
    void WaitAtWorker();
    void SendToHost(int32_t code, uint32_t value);

    bool started() const { return threadHandle.valid(); }
    // Any thread: whether the caller is this channel's worker thread.
    bool OnWorkerThread() const;

    KernelHandle hostEvent;    // worker -> host: toHost is ready
    KernelHandle workerEvent;  // host -> worker: toWorker is ready
    KernelHandle threadHandle;
    // Kept so that a call can tell whether it runs on the worker thread: only
    // there may it wait for the host's thread (on any other it would wait for ever).
    unsigned threadId = 0;
    ChannelMailbox toWorker;  // written by the host's thread, read by the worker
    ChannelMailbox toHost;    // written by the worker, read by the host's thread
    CommandHandler* handler = nullptr;

  private:
    static unsigned __stdcall ThreadEntry(void* channel);
    void ThreadLoop();
};
