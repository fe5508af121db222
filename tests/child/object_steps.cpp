#include "tests/child/object_steps.h"

#include <windows.h>

#include <string>
#include <vector>

#include "parallel/lookahead_cache.h"
#include "parallel/worker_traffic.h"
#include "proxy/proxy_state.h"
#include "standin/child_report.h"
#include "standin/frame_info.h"
#include "standin/import_patch.h"
#include "standin/service_table.h"
#include "tests/fixture/fatal_run.h"
#include "workers/channel_code.h"
#include "workers/frame_worker.h"

namespace fixture {
namespace {

using standin::ReportError;

// Makes a carried call of service 20 when any command arrives.
class CallOnCommand : public CommandHandler {
  public:
    explicit CallOnCommand(FrameWorker& worker) : worker_(worker) {}
    ChannelMailbox HandleCommand() override {
        ServiceCallRecord call{};
        call.offset = 20;
        call.words[0] = 1;
        worker_.CarryCall(call);
        return {CodeProcess, 0};
    }

  private:
    FrameWorker& worker_;
};

// Sends one message with a code of the test's choice when any command arrives.
class SendOnCommand : public CommandHandler {
  public:
    SendOnCommand(WorkerChannel& channel, int code) : channel_(channel), code_(code) {}
    ChannelMailbox HandleCommand() override { return {code_, 0}; }

  private:
    WorkerChannel& channel_;
    int code_;
};

class Idle : public CommandHandler {
  public:
    ChannelMailbox HandleCommand() override { return {}; }
};

// Waits for the worker's next message; its arrival means nothing ended the process.
void AwaitWorker(WorkerChannel& channel) {
    // The wait is bounded, so a worker that neither answers nor ends the process still yields a
    // line. A failed wait counts as silence too.
    if (WaitForSingleObject(channel.hostEvent.get(), ChildPatienceMs) == WAIT_OBJECT_0) {
        standin::ReportLine("worker answered code " + std::to_string(channel.toHost.code));
    } else {
        standin::ReportLine("worker silent");
    }
}

// Takes the place of CreateEventA, so it keeps that signature and calling convention and fails the
// same way: null, with the last error set.
HANDLE WINAPI NoEvent(LPSECURITY_ATTRIBUTES, BOOL, BOOL, LPCSTR) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
}

// _beginthreadex reports failure with 0, unlike _beginthread, which returns -1.
uintptr_t BRENNIK_CDECL NoThread(void*, unsigned, unsigned(__stdcall*)(void*), void*, unsigned,
                                 unsigned*) {
    return 0;
}

// A frame handed to a worker that answers its processing command with `code`,
// and the host's thread taking that answer.
void RunFrameWhoseWorkerSends(int code) {
    static standin::ServiceTable host;
    static FilterTable table{};
    table.HostServices = host.Table();
    Proxy.hostServices = host.Table();
    Proxy.callTable = &table;
    PlaceWorkers();
    WorkerSlots[0]->body.SetUpMainBody(nullptr);
    WorkerChannel& channel = WorkerSlots[0]->channel;
    channel.Start(new SendOnCommand(channel, code));
    const standin::ClipFormat clip;
    PrepareBuffers(clip.MaxHeight, clip.LineBytes);
    LookaheadSlot& slot = Lookahead.slots[0];
    static std::vector<uint8_t> image(static_cast<size_t>(clip.MaxHeight + 8) * clip.LineBytes);
    slot.info = standin::MakeFrameInfo(clip, 0, image.data(), image.data());
    DispatchFrame(0, slot, &table, nullptr);
    HandleNextMessage();
    standin::ReportLine("the answer was taken");
}

void PatchOwn(const char* dll, const char* function, void* replacement) {
    // Only the executable's own import table is changed; calls made from other modules still reach
    // the real function.
    if (standin::PatchImport(GetModuleHandleA(nullptr), dll, function, replacement) == nullptr) {
        ReportError(std::string("cannot patch ") + function);
    }
}

void RecordOwnFatalEnds() {
    static bool recorded = false;
    if (!recorded && !standin::InstallFatalRecorders(GetModuleHandleA(nullptr))) {
        ReportError("cannot record this program's MessageBoxA and ExitProcess");
    }
    recorded = true;
}

}  // namespace

bool RunObjectStep(const ChildStep& step) {
    const std::string& key = step.key;
    if (key != "command" && key != "answer" && key != "message" && key != "closed-event" &&
        key != "no-event" && key != "no-thread") {
        return false;
    }
    RecordOwnFatalEnds();
    if (key == "command") {
        auto* worker = new FrameWorker();
        worker->channel.Start(worker);
        worker->channel.PostToWorker(step.Number(0), 0);
        AwaitWorker(worker->channel);
    } else if (key == "answer") {
        auto* worker = new FrameWorker();
        worker->channel.Start(new CallOnCommand(*worker));
        worker->channel.PostToWorker(CodeProcess, 0);
        worker->channel.WaitAtHost();
        standin::ReportLine("call code " + std::to_string(worker->channel.toHost.code));
        worker->channel.PostToWorker(step.Number(0), 0);
        AwaitWorker(worker->channel);
    } else if (key == "message") {
        RunFrameWhoseWorkerSends(step.Number(0));
    } else if (key == "closed-event") {
        auto* channel = new WorkerChannel();
        channel->Start(new Idle());
        CloseHandle(channel->hostEvent.get());
        channel->WaitAtHost();
    } else {
        if (key == "no-event") {
            PatchOwn("kernel32.dll", "CreateEventA", reinterpret_cast<void*>(&NoEvent));
        } else {
            PatchOwn("msvcrt.dll", "_beginthreadex", reinterpret_cast<void*>(&NoThread));
        }
        auto* channel = new WorkerChannel();
        channel->Start(new Idle());
    }
    return true;
}

}  // namespace fixture
