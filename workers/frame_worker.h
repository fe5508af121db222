// One unit of parallel work: a worker thread with its channel and the body
// instance that thread runs. The host's thread drives it with commands; the
// worker carries the body's host-service calls back as requests.
#pragma once

#include <cstdint>

#include "base/build_config.h"
#include "base/host_records.h"
#include "workers/body_instance.h"
#include "workers/host_requests.h"
#include "workers/worker_channel.h"

class FrameWorker final : public HostRequests, public CommandHandler {
  public:
    struct ProcessPacket {
        FilterTable* table;
        FrameProcInfo* info;
    };

    // Host's thread.
    void SendInit();
    int32_t SendUpdate(FilterTable* table, int32_t argument);
    void PostProcess(FilterTable* table, FrameProcInfo* info);

    // Worker thread.
    void HandleCommand() override;
    uint32_t Request180(uint32_t a, uint32_t b, uint32_t c) override;
    uint32_t Request200(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e) override;
    uint32_t Request20(uint32_t a) override;
    uint32_t Request92(uint32_t a, uint32_t b) override;
    uint32_t Request100(uint32_t a) override;
    uint32_t Request112(uint32_t a, uint32_t b, uint32_t c) override;

    WorkerChannel channel;
    BodyInstance body;
    // Lives here because PostProcess returns before the worker reads it.
    ProcessPacket processPacket;

  private:
    uint32_t Carry(int32_t code, uint32_t value, int32_t wrongAnswer);
};

// Entry k is worker k everywhere. Filled at process attach, emptied by the exit hook.
extern FrameWorker* WorkerSlots[MaxWorkerSlots];

// Builds the WorkerCount workers in room of the module's own image and fills
// their slots (process attach, under the loader's lock). Nothing is allocated, so nothing can fail
// and nothing outlives the module when it is freed without an exit.
void PlaceWorkers();
// Host's thread: ends the slot's worker, if any, and empties the slot (the exit
// hook, once the worker's thread has stopped).
void RemoveWorker(int slot);

// Host's thread, from the hooks. The slot's worker; ends the process if the slot is empty (the
// workers were already removed, or the slot was never filled).
FrameWorker& RequireWorker(int slot);
