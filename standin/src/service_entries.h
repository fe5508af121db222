// The entry functions of the service tables, produced from the signature list:
// one cdecl function per entry and table slot.
#pragma once

#include "base/host_records.h"

namespace standin {

class ServiceTable;

// Entry addresses for a slot, in table order (ServiceEntryCount of them).
void* const* SlotEntries(int slot);

// Binds a slot's entries to a table; null unbinds (entries then answer 0).
void BindSlot(int slot, ServiceTable* table);
// A free slot, or -1 when every slot is taken.
int AcquireSlot(ServiceTable* table);

}  // namespace standin
