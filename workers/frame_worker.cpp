#include "workers/frame_worker.h"

#include <new>

#include "base/fatal_codes.h"
#include "base/fatal_error.h"
#include "workers/channel_code.h"

FrameWorker* WorkerSlots[MaxWorkerSlots] = {};

namespace {
// The workers live here rather than on a heap: a heap allocation at every load
// would stay behind when the host frees the plug-in without calling exit, and
// the C++ run time's allocating new brings its exception support along, whose
// emergency pool takes a handle and pages at every load that no free gives back.
alignas(FrameWorker) unsigned char WorkerRooms[WorkerCount][sizeof(FrameWorker)];
}  // namespace

void PlaceWorkers() {
    for (int k = 0; k < WorkerCount; ++k) {
        if (WorkerSlots[k] == nullptr) {
            WorkerSlots[k] = new (WorkerRooms[k]) FrameWorker();
        }
    }
}

int WorkerSlotOfThisThread() {
    // Every slot: past the build's workers they are empty.
    for (int k = 0; k < MaxWorkerSlots; ++k) {
        if (WorkerSlots[k] != nullptr && WorkerSlots[k]->channel.OnWorkerThread()) {
            return k;
        }
    }
    return -1;
}

void FrameWorker::PostInit(FilterTable* table) {
    hostTable_ = table;
    body.TakeInputs(*table);
    channel.PostToWorker(CodeInit, 0);
}

void FrameWorker::PostUpdate(FilterTable* table, int32_t argument) {
    hostTable_ = table;
    body.TakeInputs(*table);
    updateArgument_ = argument;
    channel.PostToWorker(CodeUpdate, 0);
}

void FrameWorker::PostProcess(FilterTable* table, FrameProcInfo* info, const uint8_t* source) {
    hostTable_ = table;
    body.TakeInputs(*table);
    processPacket_ = {info, source};
    channel.PostToWorker(CodeProcess, 0);
}

void FrameWorker::RunCopysExit(FilterTable* table) {
    hostTable_ = table;
    body.TakeInputs(*table);
    body.RunExit();
}

ChannelMailbox FrameWorker::HandleCommand() {
    const int32_t code = channel.toWorker.code;
    int32_t result = 0;
    switch (code) {
        case CodeServiceCall:
        case CodeSourceTaken:
            FatalError(FatalCommandIsRequest, nullptr);
        case CodeEndAtUnload:  // the channel's own: never handed to a handler
            FatalError(FatalUnknownCommand, nullptr);
        case CodeProcess:
            if (processPacket_.source != nullptr) {
                body.TakeSource(*processPacket_.info, processPacket_.source);
                channel.SendToHost(CodeSourceTaken, 0);
                if (channel.toWorker.code != CodeSourceTaken) {
                    FatalError(FatalSourceAnswer, nullptr);
                }
            }
            result = body.RunProcess(processPacket_.info);
            break;
        case CodeUpdate:
            result = body.RunUpdate(updateArgument_);
            break;
        case CodeInit:
            result = body.RunInit();
            break;
        default:
            FatalError(FatalUnknownCommand, nullptr);
    }
    return {code, static_cast<uint32_t>(result)};
}

uint32_t FrameWorker::CarryCall(const ServiceCallRecord& call) {
    channel.SendToHost(CodeServiceCall, reinterpret_cast<uint32_t>(&call));
    if (channel.toWorker.code != CodeServiceCall) {
        FatalError(FatalCallAnswer, nullptr);
    }
    return channel.toWorker.value;
}
