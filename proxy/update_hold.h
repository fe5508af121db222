// Updates the host sends while Brennik cannot hand them to every body at once.
// The host may call the filter's update from inside any of its services,
// during any call of the host's into Brennik: while workers run body code
// (frames computed ahead, a copy's init or update) they must not be handed an
// update, and on the direct path the main body is in the middle of a frame.
// Such an update is answered 1 at once and kept, and delivered to every body
// as soon as no worker runs body code: when a service that the main body,
// running on the host's thread, called returns and no worker is busy (as the
// body alone would get it, before its next service call), or, at the latest,
// as the host's call into Brennik ends (which first waits for the workers).
// Never in the middle of Brennik's own work: a fetch of the window's, or the
// answer to a worker's call. Only the host's thread touches it.
#pragma once

#include <cstdint>

#include "base/host_records.h"

// What delivering an update does: empty the cache and run the update of every
// body (handed in by the hooks, which know the bodies). Its result is the
// main body's, which nobody asks for any more.
using DeliverUpdateFn = int32_t (*)(FilterTable* table, int32_t argument);

class UpdateHold {
  public:
    // A host's call into Brennik during which an update must wait (processing,
    // the further callbacks, a copy's init or update): at its start and end.
    // The end delivers what is held once the caller has made sure that no
    // worker is busy.
    void BeginHostCall() { ++hostCalls_; }
    void EndHostCall();
    // While any worker has a command in flight.
    void BeginWorkersBusy() { ++workersBusy_; }
    void EndWorkersBusy() { --workersBusy_; }
    // While the main body computes a frame on the host's thread.
    void BeginBodyOnHostThread() { ++bodyOnHostThread_; }
    void EndBodyOnHostThread() { --bodyOnHostThread_; }

    // Whether an update that arrives now must be held.
    bool Holding() const { return hostCalls_ > 0; }
    // Keeps an update for later; an update already held is not kept twice.
    void Hold(FilterTable* table, int32_t argument);
    bool AnyHeld() const { return heldCount_ > delivered_; }

    // After a service returns on the host's thread: delivers what is held
    // when the main body called it there and no worker is busy.
    void DeliverIfIdle() {
        if (AnyHeld() && workersBusy_ == 0 && bodyOnHostThread_ > 0) {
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

    int hostCalls_ = 0;
    int workersBusy_ = 0;
    int bodyOnHostThread_ = 0;
    bool delivering_ = false;
    int heldCount_ = 0;
    int delivered_ = 0;  // held_[0 .. delivered_ - 1] are delivered already
    Held held_[Capacity] = {};
    DeliverUpdateFn deliver_ = nullptr;
};

extern UpdateHold HeldUpdates;

// Host's thread: the main body's processing callback on the host's thread.
class BodyOnHostThread {
  public:
    BodyOnHostThread() { HeldUpdates.BeginBodyOnHostThread(); }
    ~BodyOnHostThread() { HeldUpdates.EndBodyOnHostThread(); }
    BodyOnHostThread(const BodyOnHostThread&) = delete;
    BodyOnHostThread& operator=(const BodyOnHostThread&) = delete;
};

// Host's thread: a host's call into Brennik during which updates are held.
class HostCallInProgress {
  public:
    HostCallInProgress() { HeldUpdates.BeginHostCall(); }
    ~HostCallInProgress() { HeldUpdates.EndHostCall(); }
    HostCallInProgress(const HostCallInProgress&) = delete;
    HostCallInProgress& operator=(const HostCallInProgress&) = delete;
};
