#include "proxy/update_hold.h"

UpdateHold HeldUpdates;

void UpdateHold::EndHostCall() {
    // Still counted while it delivers: an update the host sends during the
    // delivery is held and delivered by the same loop.
    if (AnyHeld() && workersBusy_ == 0) {
        Deliver();
    }
    --hostCalls_;
}

void UpdateHold::Hold(FilterTable* table, int32_t argument) {
    // Only against those not delivered yet: one that arrives again while its
    // first delivery runs is a new update.
    for (int i = delivered_; i < heldCount_; ++i) {
        if (held_[i].table == table && held_[i].argument == argument) {
            return;
        }
    }
    const int place = heldCount_ < Capacity ? heldCount_++ : Capacity - 1;
    held_[place] = {table, argument};
}

void UpdateHold::Deliver() {
    // A body's update may call a service during which the host sends yet
    // another update: that one is held and delivered by this same loop.
    if (delivering_ || deliver_ == nullptr) {
        return;
    }
    delivering_ = true;
    while (delivered_ < heldCount_) {
        const Held update = held_[delivered_++];
        deliver_(update.table, update.argument);
    }
    heldCount_ = 0;
    delivered_ = 0;
    delivering_ = false;
}
