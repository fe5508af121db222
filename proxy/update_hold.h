// Updates the host sends while a processing call runs. The host may call the
// filter's update from inside any of its services; during a parallel step the
// workers' bodies are busy and must not be handed an update, and on the
// direct path the cache and the main body are in the middle of a frame. Such
// an update is answered 1 at once and kept, and delivered to every body as
// soon as no worker runs body code: when the host's service returns outside a
// step, after the step's last completion, at the latest when the call ends.
// Only the host's thread touches it.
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
    // The parallel step, from its first host call to its last completion.
    void BeginStep() { stepRunning_ = true; }
    void EndStep() { stepRunning_ = false; }

    // Whether an update that arrives now must be held.
    bool Holding() const { return processingCalls_ > 0; }
    // Keeps an update for later; an update already held is not kept twice.
    void Hold(FilterTable* table, int32_t argument);
    bool AnyHeld() const { return heldCount_ > 0; }

    // After a host service returns, and after a step: delivers what is held
    // unless a step is running.
    void DeliverIfIdle() {
        if (heldCount_ > 0 && !stepRunning_) {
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
    bool stepRunning_ = false;
    bool delivering_ = false;
    int heldCount_ = 0;
    int delivered_ = 0;  // held_[0 .. delivered_ - 1] are delivered already
    Held held_[Capacity] = {};
    DeliverUpdateFn deliver_ = nullptr;
};

extern UpdateHold HeldUpdates;
