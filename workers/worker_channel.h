// One worker thread and the two one-message mailboxes that join it to the
// host's thread. The sides take turns: each writes its mailbox, then sets the
// other side's event; each waits for its own event (auto-reset: the wait
// takes the message) before reading. The worker never posts without waiting: every message it sends
// signals the host's event and waits for its own in one step of the system's
// (SignalObjectAndWait), so once the host has seen a worker's message the
// worker runs none of Brennik's code until the host's next message. There is
// no lock, no queue, no time-out and no polling.
#pragma once

#include <atomic>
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
    // Runs on the worker thread for every message whose code is not CodeStop,
    // and answers the command's completion, which the channel sends to the
    // host; the host's next message is the next command.
    virtual ChannelMailbox HandleCommand() = 0;

  protected:
    ~CommandHandler() = default;
};

class WorkerChannel {
  public:
    // Host's thread.
    void Start(CommandHandler* commandHandler);
    // The worker waits for a command: its thread ends and every handle is closed.
    void Stop();
    void PostToWorker(int32_t code, uint32_t value);
    void WaitAtHost();
    // Whether the worker has sent a message the host has not taken yet: read
    // from memory, without a call of the system's (each costs tens of
    // microseconds under Wine, and the host asks at every call).
    bool MessageWaiting() const { return sent_.load(std::memory_order_acquire) != taken_; }
    // A wait for any of several channels' events has taken this one's.
    void TookMessage() { ++taken_; }
    void SendToWorker(int32_t code, uint32_t value);
    // Host's thread, at the plug-in's unload while the worker waits for a
    // command: its thread is ended by the system itself (ExitThread, handed
    // to it as an asynchronous call its wait runs), so that nothing of this
    // module runs on it once the module is gone; the handles are closed now,
    // the thread ends once the loader's lock is released.
    void EndAtUnload();

    // Worker thread: sends the message and waits for the host's next one.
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
    void WaitAtWorker();
    void NoteSent() { sent_.fetch_add(1, std::memory_order_release); }

    // Messages the worker has sent, counted before it sets the host's event;
    // and those the host has taken (the host's thread only). The event stays
    // the hand-off: the counts only spare the host a wait that would find nothing.
    std::atomic<uint32_t> sent_{0};
    uint32_t taken_ = 0;
};
