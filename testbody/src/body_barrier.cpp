// A meeting point for body instances, to prove that they really run at once:
// each one counts itself into a slot shared by every module of the process and
// waits for the others. A named mapping is what separately loaded copies of
// the module can share; each caller holds it only while it waits.
#include <windows.h>

#include <cstdio>

#include "body_internal.h"

namespace tarvex {
namespace {

class SharedSlots {
  public:
    SharedSlots() {
        char name[64];
        std::snprintf(name, sizeof name, BarrierMappingFormat, GetCurrentProcessId());
        mapping_ = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                      BarrierSlots * sizeof(LONG), name);
        if (mapping_ != nullptr) {
            view_ = static_cast<volatile LONG*>(
                MapViewOfFile(mapping_, FILE_MAP_ALL_ACCESS, 0, 0, BarrierSlots * sizeof(LONG)));
        }
    }
    ~SharedSlots() {
        if (view_ != nullptr) {
            UnmapViewOfFile(const_cast<LONG*>(view_));
        }
        if (mapping_ != nullptr) {
            CloseHandle(mapping_);
        }
    }
    SharedSlots(const SharedSlots&) = delete;
    SharedSlots& operator=(const SharedSlots&) = delete;

    volatile LONG* Slot(int index) const { return view_ == nullptr ? nullptr : view_ + index; }

  private:
    HANDLE mapping_ = nullptr;
    volatile LONG* view_ = nullptr;
};

}  // namespace

BarrierOutcome WaitAtBarrier(int32_t count, int32_t frame, int32_t& slotCount) {
    SharedSlots slots;
    const int index = static_cast<int>(static_cast<uint32_t>(frame / count) % BarrierSlots);
    volatile LONG* slot = slots.Slot(index);
    if (slot == nullptr) {
        slotCount = 0;
        return BarrierTimedOut;
    }
    LONG seen = InterlockedIncrement(slot);
    const DWORD start = GetTickCount();
    while (seen < count && GetTickCount() - start < BarrierTimeoutMs) {
        Sleep(1);
        seen = InterlockedCompareExchange(slot, 0, 0);
    }
    slotCount = seen;
    return seen >= count ? BarrierMet : BarrierTimedOut;
}

}  // namespace tarvex
