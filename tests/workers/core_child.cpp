// Child process for the fatal errors of the workers' own parts that no body
// can provoke through a deliverable. Linked with the plug-in's objects, so
// the failing code is this executable's: its own MessageBoxA and ExitProcess
// imports are recorded, and the caption is this file's name.
//
//   workers_core_child <report> <scenario> [argument]
//
//   command C       a worker receives C as a command
//   answer C        a worker's carried service call is answered with code C
//   message C       a worker of a parallel step sends C, neither a completion nor a call
//   closed-event    the host waits on a worker event that was closed
//   no-event        the system makes no event
//   no-thread       the run time starts no thread
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "parallel/lookahead_cache.h"
#include "parallel/parallel_step.h"
#include "proxy/proxy_state.h"
#include "standin/child_report.h"
#include "standin/frame_info.h"
#include "standin/import_patch.h"
#include "standin/service_table.h"
#include "tests/workers/child_run.h"
#include "workers/channel_code.h"
#include "workers/frame_worker.h"

namespace {

using standin::ReportError;

// Makes a carried call of service 20 when any command arrives.
class CallOnCommand : public CommandHandler {
  public:
    explicit CallOnCommand(FrameWorker& worker) : worker_(worker) {}
    void HandleCommand() override {
        ServiceCallRecord call{};
        call.offset = 20;
        call.words[0] = 1;
        worker_.CarryCall(call);
        worker_.channel.PostToHost(CodeProcess, 0);
    }

  private:
    FrameWorker& worker_;
};

// Sends one message with a code of the test's choice when any command arrives.
class SendOnCommand : public CommandHandler {
  public:
    SendOnCommand(WorkerChannel& channel, int code) : channel_(channel), code_(code) {}
    void HandleCommand() override { channel_.PostToHost(code_, 0); }

  private:
    WorkerChannel& channel_;
    int code_;
};

class Idle : public CommandHandler {
  public:
    void HandleCommand() override {}
};

// Waits for the worker's next message; its arrival means nothing ended the process.
void AwaitWorker(WorkerChannel& channel) {
    if (WaitForSingleObject(channel.hostEvent.get(), fixture::ChildPatienceMs) == WAIT_OBJECT_0) {
        standin::ReportLine("worker answered code " + std::to_string(channel.toHost.code));
    } else {
        standin::ReportLine("worker silent");
    }
}

HANDLE WINAPI NoEvent(LPSECURITY_ATTRIBUTES, BOOL, BOOL, LPCSTR) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
}

uintptr_t BRENNIK_CDECL NoThread(void*, unsigned, unsigned(__stdcall*)(void*), void*, unsigned,
                                 unsigned*) {
    return 0;
}

// A parallel step on the stand-in's frames whose workers all answer their
// processing command with `code`.
void RunStepWhoseWorkerSends(int code) {
    static standin::ServiceTable host;
    static FilterTable table{};
    table.HostServices = host.Table();
    Proxy.hostServices = host.Table();
    Proxy.callTable = &table;
    PlaceWorkers();
    for (int k = 0; k < WorkerCount; ++k) {
        WorkerChannel& channel = WorkerSlots[k]->channel;
        channel.Start(new SendOnCommand(channel, code));
    }
    const standin::ClipFormat clip;
    static std::vector<uint8_t> image(static_cast<size_t>(clip.MaxHeight + 8) * clip.LineBytes);
    static std::vector<uint8_t> work(image.size());
    FrameProcInfo info = standin::MakeFrameInfo(clip, 0, image.data(), work.data());
    PrepareBuffers(info.MaxHeight, info.LineBytes);
    RunParallelStep(&table, &info, info);
    standin::ReportLine("the step returned");
}

void PatchOwn(const char* dll, const char* function, void* replacement) {
    if (standin::PatchImport(GetModuleHandleA(nullptr), dll, function, replacement) == nullptr) {
        ReportError(std::string("cannot patch ") + function);
    }
}

void Run(const std::string& scenario, const std::string& argument) {
    const int n = std::atoi(argument.c_str());
    if (scenario == "command") {
        auto* worker = new FrameWorker();
        worker->channel.Start(worker);
        worker->channel.PostToWorker(n, 0);
        AwaitWorker(worker->channel);
    } else if (scenario == "answer") {
        auto* worker = new FrameWorker();
        worker->channel.Start(new CallOnCommand(*worker));
        worker->channel.PostToWorker(CodeProcess, 0);
        worker->channel.WaitAtHost();
        standin::ReportLine("call code " + std::to_string(worker->channel.toHost.code));
        worker->channel.PostToWorker(n, 0);
        AwaitWorker(worker->channel);
    } else if (scenario == "message") {
        RunStepWhoseWorkerSends(n);
    } else if (scenario == "closed-event") {
        auto* channel = new WorkerChannel();
        channel->Start(new Idle());
        CloseHandle(channel->hostEvent.get());
        channel->WaitAtHost();
    } else if (scenario == "no-event" || scenario == "no-thread") {
        if (scenario == "no-event") {
            PatchOwn("kernel32.dll", "CreateEventA", reinterpret_cast<void*>(&NoEvent));
        } else {
            PatchOwn("msvcrt.dll", "_beginthreadex", reinterpret_cast<void*>(&NoThread));
        }
        auto* channel = new WorkerChannel();
        channel->Start(new Idle());
    } else {
        ReportError("unknown scenario " + scenario);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || !standin::OpenReport(argv[1])) {
        return static_cast<int>(standin::ChildErrorExit);
    }
    if (!standin::InstallFatalRecorders(GetModuleHandleA(nullptr))) {
        ReportError("cannot patch this executable's imports");
    }
    const std::string scenario = argv[2];
    standin::ReportStep(scenario);
    Run(scenario, argc > 3 ? argv[3] : "");
    standin::ReportDone();
}
