// One unit of parallel work: a worker thread with its channel and the body
// instance that thread runs. The host's thread drives it with commands; the
// worker carries the body's host-service calls back to the host's thread,
// which answers them while it waits for the command's completion.
#pragma once

#include <cstdint>

#include "base/build_config.h"
#include "base/host_records.h"
#include "workers/body_instance.h"
#include "workers/service_call_record.h"
#include "workers/worker_channel.h"

class FrameWorker final : public CommandHandler {
  public:
    struct ProcessPacket {
        FrameProcInfo* info;
        // Copied into the info's Image first, and then the worker sends
        // CodeSourceTaken and waits for the host's go-on: an address the
        // frame service gave is good only while the host's call that got it
        // lasts. Null: the image is there already.
        const uint8_t* source;
    };

    // Host's thread. `table` is the host's FilterTable of the call being
    // served: the body's inputs are taken from it here, on the host's thread,
    // and then the command is posted. Its completion (code CodeInit,
    // CodeUpdate or CodeProcess, with the callback's result) comes back on the
    // channel; until then the worker may send carried calls (and, for a
    // processing command with a source, CodeSourceTaken first).
    void PostInit(FilterTable* table);
    void PostUpdate(FilterTable* table, int32_t argument);
    // `source`: the frame's source image (info's Height rows of LineBytes),
    // which the worker copies into info's Image before its body runs; null
    // when Image holds it already.
    void PostProcess(FilterTable* table, FrameProcInfo* info, const uint8_t* source = nullptr);
    // Host's thread, from the exit hook once the thread has stopped: the exit
    // of a copy that started, with the inputs of the host's `table`; the copy
    // stays loaded.
    void RunCopysExit(FilterTable* table);

    // Whether the worker takes frames: its thread runs and its body started.
    bool Usable() const { return channel.started() && body.Started(); }

    // Worker thread.
    ChannelMailbox HandleCommand() override;
    // Carries the call to the host's thread and waits for its answer.
    uint32_t CarryCall(const ServiceCallRecord& call);

    // The host's FilterTable of the latest command: the table a body's call
    // names in place of its private one. Written by the host's thread before
    // it posts a command; read on the worker's thread during it, and on the
    // host's thread when a copy's call is answered there.
    FilterTable* HostTable() const { return hostTable_; }

    WorkerChannel channel;
    BodyInstance body;

  private:
    FilterTable* hostTable_ = nullptr;
    // The commands' arguments live here: a post returns before the worker reads them.
    ProcessPacket processPacket_ = {};
    int32_t updateArgument_ = 0;
};

// Entry k is worker k everywhere. Filled at process attach, for the module's
// whole life: a worker's thread runs from init to exit, and its body copy
// stays loaded from the first init until the plug-in is freed.
extern FrameWorker* WorkerSlots[MaxWorkerSlots];

// Builds the WorkerCount workers in room of the module's own image and fills
// their slots (process attach, under the loader's lock). Nothing is
// allocated, so nothing can fail and nothing outlives the module when it is
// freed without an exit.
void PlaceWorkers();

// Any thread: the slot of the worker whose thread this is, or -1 on any
// other thread (the host's, or one a body made itself).
int WorkerSlotOfThisThread();
