// What a worker runs the body on: a private FilterTable, the module behind it,
// and private copies of the host's values. Worker 0 runs the main body through
// a copy of the host's table; worker k runs its own numbered copy of the body.
#pragma once

#include <cstdint>

#include "base/build_config.h"
#include "base/host_records.h"
#include "base/owners.h"

class BodyInstance {
  public:
    // Host's thread, at init: worker 0 takes a copy of the host's table, as the
    // main body's init left it, with the body's own processing callback in it.
    // `services` is the table its body will call.
    void SetUpMainBody(const FilterTable& hostTable, HostServiceTable* services);
    // Host's thread, at init: worker `slot` (1 .. WorkerCount - 1) checks, loads
    // and checks its numbered copy; the copy's own table gets `services` too.
    void LoadCopy(int slot, HostServiceTable* services);
    // The worker's thread, for the init, update and processing commands.
    void RunInit();
    int32_t RunUpdate(FilterTable* hostTable, int32_t argument);
    // Host's thread, before a processing command: the host's values and data
    // block as they are now. A step's workers then compute with the inputs the
    // step began with (those its hits are checked against), whatever the host
    // changes in a service that one of them calls while the others run, and no
    // worker reads the host's table while the host's thread may write it.
    void TakeInputs(const FilterTable& hostTable);
    // Copies `source` (when not null) into info's Image first; the inputs are
    // those taken before.
    int32_t RunProcess(FrameProcInfo* info, const uint8_t* source);
    // Host's thread, from the exit hook once the worker's thread has stopped;
    // the copy's exit callback runs here.
    void Unload();

    // Any thread: whether a word a body passed names one of this instance's
    // own FilterTables (the copy its callbacks receive, or a copy module's own
    // record), which the host does not know.
    bool IsPrivateTable(uint32_t word) const;

    // First, so that the instance's address is the table its body receives.
    FilterTable tableCopy;
    ModuleOwner copyModule;
    FilterTable* sourceTable = nullptr;
    int32_t valuesAStore[ValueStoreCapacity];
    int32_t valuesBStore[ValueStoreCapacity];

  private:
    void RefreshValues(const FilterTable& hostTable);
};

static_assert(offsetof(BodyInstance, tableCopy) == 0);
