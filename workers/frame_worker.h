// One unit of parallel work: a worker thread with its channel and the body
// instance that thread runs. The host's thread drives it with commands; the
// worker carries the body's host-service calls back to the host's thread.
#pragma once

#include <cstdint>

#include "base/build_config.h"
#include "base/host_records.h"
#include "workers/body_instance.h"
#include "workers/service_call_record.h"
#include "workers/worker_channel.h"

// The frame-cache request (service 176) a body copy made in its init or update
// callback, when nobody could pass it on; the host's thread passes it on once
// the callback has returned. The words are those of the call.
struct HeldFrameCacheRequest {
    bool made = false;
    uint32_t words[5] = {};
};

class FrameWorker final : public CommandHandler {
  public:
    struct ProcessPacket {
        FrameProcInfo* info;
        const uint8_t* source;  // copied into the info's Image first; null: it is there already
    };

    // Host's thread. `table` is the host's FilterTable of the call being served.
    void SendInit(FilterTable* table);
    int32_t SendUpdate(FilterTable* table, int32_t argument);
    // `source`: the frame's source image (info's Height rows of LineBytes),
    // which the worker copies into info's Image before its body runs; null
    // when Image holds it already. The host's values and data block are
    // taken for the body here, on the host's thread.
    void PostProcess(FilterTable* table, FrameProcInfo* info, const uint8_t* source = nullptr);

    // Worker thread.
    void HandleCommand() override;
    // Carries the call to the host's thread and waits for its answer. Only
    // during a processing command: in init and update the host's thread waits
    // for the command and answers nothing.
    uint32_t CarryCall(const ServiceCallRecord& call);
    // The command this worker's thread is running now (CodeStop when none).
    int32_t RunningCommand() const { return runningCommand_; }

    // The host's FilterTable of the latest command: the table a body's call
    // names in place of its private one. Written by the host's thread before
    // it posts a command; read on the worker's thread during it, and on the
    // host's thread when a copy's call is answered there.
    FilterTable* HostTable() const { return hostTable_; }

    WorkerChannel channel;
    BodyInstance body;
    // Lives here because PostProcess returns before the worker reads it.
    ProcessPacket processPacket;
    // Written on the worker's thread inside init and update, read on the
    // host's thread once they have completed.
    HeldFrameCacheRequest heldFrameCacheRequest;

  private:
    FilterTable* hostTable_ = nullptr;
    int32_t runningCommand_ = 0;
};

// Entry k is worker k everywhere. Filled at process attach and by an init
// after an exit; emptied by the exit hook.
extern FrameWorker* WorkerSlots[MaxWorkerSlots];

// Builds the WorkerCount workers in room of the module's own image and fills
// their empty slots (process attach, under the loader's lock; the init hook
// after an exit). Nothing is allocated, so nothing can fail and nothing
// outlives the module when it is freed without an exit.
void PlaceWorkers();
// Host's thread: ends the slot's worker, if any, and empties the slot (the exit
// hook, once the worker's thread has stopped).
void RemoveWorker(int slot);
