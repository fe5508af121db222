// What a worker runs the body on: a private FilterTable, the module behind it,
// and private copies of the host's values. Worker 0 runs the main body through
// a copy of the host's table; worker k runs its own numbered copy of the body.
#pragma once

#include <cstdint>

#include "base/build_config.h"
#include "base/host_records.h"
#include "base/owners.h"

class HostRequests;

// Setup's source is either a FilterTable address (worker 0) or a worker index.
// Indexes are small; every address lies above them.
constexpr bool IsWorkerIndex(uint32_t source) {
    return source <= 100;
}

class BodyInstance {
  public:
    // Host's thread, at init. `services` is the table the body will call: worker
    // 0's copy of the main table gets it, a numbered copy's own table too.
    void Setup(uint32_t source, HostRequests* newOwner, HostServiceTable* services);
    // The worker's thread, for the init, update and processing commands.
    void RunInit();
    int32_t RunUpdate(FilterTable* hostTable, int32_t argument);
    int32_t RunProcess(FilterTable* hostTable, FrameProcInfo* info);
    // Host's thread, from the exit hook once the worker's thread has stopped;
    // the copy's exit callback runs here.
    void Unload();

    // The body's carried service calls, on the way to the owning worker: on
    // the worker's thread, from the worker tables' thunks.
    uint32_t Forward180(uint32_t a, uint32_t b, uint32_t c);
    uint32_t Forward200(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e);
    uint32_t Forward20(uint32_t a);
    uint32_t Forward92(uint32_t a, uint32_t b);
    uint32_t Forward100(uint32_t a);
    uint32_t Forward112(uint32_t a, uint32_t b, uint32_t c);

    // First, so that the instance's address is the table its body receives.
    FilterTable tableCopy;
    ModuleOwner copyModule;
    FilterTable* sourceTable = nullptr;
    int32_t valuesAStore[ValueStoreCapacity];
    int32_t valuesBStore[ValueStoreCapacity];
    HostRequests* owner = nullptr;

  private:
    void RefreshValues(const FilterTable& hostTable);
};

static_assert(offsetof(BodyInstance, tableCopy) == 0);
