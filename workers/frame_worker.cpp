/*
 * Keeps the workers in static storage and turns the host's requests into channel commands.
 * SendInit and SendUpdate return once the worker has answered, while PostProcess returns without
 * waiting and leaves the answer in the channel. On the worker's thread HandleCommand runs the body
 * and posts the result under the command's own code. During a processing command CarryCall sends a
 * message the other way and waits for the host's thread to answer.
 */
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

void RemoveWorker(int slot) {
    FrameWorker* worker = WorkerSlots[slot];
    WorkerSlots[slot] = nullptr;
    if (worker != nullptr) {
        // The room is static, so the destructor is called directly and there is no memory to free.
        worker->~FrameWorker();
    }
}

void FrameWorker::SendInit(FilterTable* table) {
    hostTable_ = table;
    channel.SendToWorker(CodeInit, 0);
}

int32_t FrameWorker::SendUpdate(FilterTable* table, int32_t argument) {
    hostTable_ = table;
    // The pair may live on this stack because SendToWorker returns only after the worker has
    // answered.
    const uint32_t pair[2] = {reinterpret_cast<uint32_t>(table), static_cast<uint32_t>(argument)};
    channel.SendToWorker(CodeUpdate, reinterpret_cast<uint32_t>(pair));
    return static_cast<int32_t>(channel.toHost.value);
}

void FrameWorker::PostProcess(FilterTable* table, FrameProcInfo* info, const uint8_t* source) {
    hostTable_ = table;
    // Taken before the post, since the worker may start as soon as its event is set.
    body.TakeInputs(*table);
    processPacket = {info, source};
    channel.PostToWorker(CodeProcess, reinterpret_cast<uint32_t>(&processPacket));
}

void FrameWorker::HandleCommand() {
    // Both words are read out first: the answer to a service call made during the command
    // overwrites this mailbox.
    const int32_t code = channel.toWorker.code;
    const uint32_t value = channel.toWorker.value;
    runningCommand_ = code;
    switch (code) {
        case CodeServiceCall:
            FatalError(FatalCommandIsRequest, nullptr);
        case CodeProcess: {
            const auto* packet = reinterpret_cast<const ProcessPacket*>(value);
            const int32_t result = body.RunProcess(packet->info, packet->source);
            // Cleared before the answer is posted, so that the host's thread, once it has the
            // answer, does not still see this command as running.
            runningCommand_ = CodeStop;
            channel.PostToHost(CodeProcess, static_cast<uint32_t>(result));
            return;
        }
        case CodeUpdate: {
            const auto* pair = reinterpret_cast<const uint32_t*>(value);
            const int32_t result = body.RunUpdate(reinterpret_cast<FilterTable*>(pair[0]),
                                                  static_cast<int32_t>(pair[1]));
            runningCommand_ = CodeStop;
            channel.PostToHost(CodeUpdate, static_cast<uint32_t>(result));
            return;
        }
        case CodeInit:
            body.RunInit();
            runningCommand_ = CodeStop;
            channel.PostToHost(CodeInit, 0);
            return;
        default:
            FatalError(FatalUnknownCommand, nullptr);
    }
}

uint32_t FrameWorker::CarryCall(const ServiceCallRecord& call) {
    channel.SendToHost(CodeServiceCall, reinterpret_cast<uint32_t>(&call));
    if (channel.toWorker.code != CodeServiceCall) {
        FatalError(FatalCallAnswer, nullptr);
    }
    return channel.toWorker.value;
}
