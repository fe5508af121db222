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
        WorkerSlots[k] = new (WorkerRooms[k]) FrameWorker();
    }
}

void RemoveWorker(int slot) {
    FrameWorker* worker = WorkerSlots[slot];
    WorkerSlots[slot] = nullptr;
    if (worker != nullptr) {
        worker->~FrameWorker();
    }
}

FrameWorker& RequireWorker(int slot) {
    FrameWorker* worker = WorkerSlots[slot];
    if (worker == nullptr) {
        FatalError(FatalNoWorker, nullptr);
    }
    return *worker;
}

void FrameWorker::SendInit() {
    channel.SendToWorker(CodeInit, 0);
    // Nobody answers requests while init runs: a request here would leave both
    // sides waiting for ever.
    if (channel.hostCode != CodeInit) {
        FatalError(FatalRequestInInit, nullptr);
    }
}

int32_t FrameWorker::SendUpdate(FilterTable* table, int32_t argument) {
    const uint32_t pair[2] = {reinterpret_cast<uint32_t>(table), static_cast<uint32_t>(argument)};
    channel.SendToWorker(CodeUpdate, reinterpret_cast<uint32_t>(pair));
    if (channel.hostCode != CodeUpdate) {
        FatalError(FatalRequestInUpdate, nullptr);
    }
    return static_cast<int32_t>(channel.hostValue);
}

void FrameWorker::PostProcess(FilterTable* table, FrameProcInfo* info) {
    processPacket = {table, info};
    channel.PostToWorker(CodeProcess, reinterpret_cast<uint32_t>(&processPacket));
}

void FrameWorker::HandleCommand() {
    const int32_t code = channel.workerCode;
    const uint32_t value = channel.workerValue;
    switch (code) {
        case CodeService180:
            FatalError(FatalCommandIsRequest, nullptr);
        case CodeProcess: {
            const auto* packet = reinterpret_cast<const ProcessPacket*>(value);
            const int32_t result = body.RunProcess(packet->table, packet->info);
            channel.PostToHost(CodeProcess, static_cast<uint32_t>(result));
            return;
        }
        case CodeUpdate: {
            const auto* pair = reinterpret_cast<const uint32_t*>(value);
            const int32_t result = body.RunUpdate(reinterpret_cast<FilterTable*>(pair[0]),
                                                  static_cast<int32_t>(pair[1]));
            channel.PostToHost(CodeUpdate, static_cast<uint32_t>(result));
            return;
        }
        case CodeInit:
            body.RunInit();
            channel.PostToHost(CodeInit, 0);
            return;
        default:
            FatalError(FatalUnknownCommand, nullptr);
    }
}

uint32_t FrameWorker::Carry(int32_t code, uint32_t value, int32_t wrongAnswer) {
    channel.SendToHost(code, value);
    if (channel.workerCode != code) {
        FatalError(wrongAnswer, nullptr);
    }
    return channel.workerValue;
}

uint32_t FrameWorker::Request180(uint32_t, uint32_t, uint32_t c) {
    return Carry(CodeService180, c, FatalAnswer180);
}

uint32_t FrameWorker::Request200(uint32_t, uint32_t, uint32_t c, uint32_t d, uint32_t e) {
    const uint32_t record[3] = {c, d, e};
    return Carry(CodeService200, reinterpret_cast<uint32_t>(record), FatalAnswer200);
}

uint32_t FrameWorker::Request20(uint32_t a) {
    return Carry(CodeService20, a, FatalAnswer20);
}

uint32_t FrameWorker::Request92(uint32_t a, uint32_t b) {
    const uint32_t record[2] = {a, b};
    return Carry(CodeService92, reinterpret_cast<uint32_t>(record), FatalAnswer92);
}

uint32_t FrameWorker::Request100(uint32_t a) {
    return Carry(CodeService100, a, FatalAnswer100);
}

uint32_t FrameWorker::Request112(uint32_t a, uint32_t b, uint32_t c) {
    const uint32_t record[3] = {a, b, c};
    return Carry(CodeService112, reinterpret_cast<uint32_t>(record), FatalAnswer112);
}
