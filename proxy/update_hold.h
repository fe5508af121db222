// Updates the host sends while Brennik cannot hand them to every body at once.
// The host may call the filter's update from inside any of its services;
// while workers run body code (a parallel step, a copy's init or update) they
// must not be handed an update, and on the direct path the cache and the main
// body are in the middle of a frame. Such an update is answered 1 at once and
// kept, and delivered to every body as soon as no worker runs body code: when
// the host's service returns outside a step, once the workers are done, at
// the latest when the processing call ends. Only the host's thread touches it.
#pragma once

#include <cstdint>

#include "base/host_records.h"

// What delivering an update does: empty the cache and run the update of every
// body (handed in by the hooks, which know the bodies). Its result is the
// main body's, which nobody asks for any more.
using DeliverUpdateFn = int32_t (*)(FilterTable* table, int32_t argument);

class UpdateHold {
  public:
    // The processing hook, at its start and at its end; the end delivers what
    // is still held.
    void BeginProcessingCall();
    void EndProcessingCall();
    // From the first host call of a parallel step to its last completion, and
    // around the copies' init and update commands (see WorkersBusy).
    void BeginWorkersBusy() { ++workersBusy_; }
    void EndWorkersBusy() { --workersBusy_; }

    // Whether an update that arrives now must be held.
    bool Holding() const { return processingCalls_ > 0 || workersBusy_ > 0; }
    // Keeps an update for later; an update already held is not kept twice.
    void Hold(FilterTable* table, int32_t argument);

    // After a host service returns, and after the workers are done: delivers
    // what is held unless workers run body code.
    void DeliverIfIdle() {
        if (heldCount_ > 0 && workersBusy_ == 0) {
            Deliver();
        }
    }

    void SetDelivery(DeliverUpdateFn deliver) { deliver_ = deliver; }

  private:
    struct Held {
        FilterTable* table;
        int32_t argument;
    };
    // Distinct updates a call can hold: more than a host has settings to tell
    // about; past it the newest takes the last place.
    static constexpr int Capacity = 256;

    void Deliver();

    int processingCalls_ = 0;
    int workersBusy_ = 0;
    bool delivering_ = false;
    int heldCount_ = 0;
    int delivered_ = 0;  // held_[0 .. delivered_ - 1] are delivered already
    Held held_[Capacity] = {};
    DeliverUpdateFn deliver_ = nullptr;
};

extern UpdateHold HeldUpdates;

// Host's thread: while it lives, workers may run body code, so updates are
// held; when it goes, what was held is delivered if nothing else keeps the
// workers busy.
class WorkersBusy {
  public:
    WorkersBusy() { HeldUpdates.BeginWorkersBusy(); }
    ~WorkersBusy() {
        HeldUpdates.EndWorkersBusy();
        HeldUpdates.DeliverIfIdle();
    }
    WorkersBusy(const WorkersBusy&) = delete;
    WorkersBusy& operator=(const WorkersBusy&) = delete;
};
