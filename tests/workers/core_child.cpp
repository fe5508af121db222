// Child process for the fatal errors of the workers' own parts that no body
// can provoke through a deliverable. Linked with the plug-in's objects, so
// the failing code is this executable's: its own MessageBoxA and ExitProcess
// imports are recorded, and the caption is this file's name.
//
//   workers_core_child <report> <scenario> [argument]
//
//   command C       a worker receives C as a command
//   answer S:C      a worker's request for service S is answered with code C
//   owner S         a body instance without an owner carries service S
//   closed-event    the host waits on a worker event that was closed
//   no-event        the system makes no event
//   no-thread       the run time starts no thread
//   empty-slot      the init hook meets an empty worker slot
#include <windows.h>

#include <cstdlib>
#include <string>

#include "lifecycle/lifecycle_hooks.h"
#include "standin/child_report.h"
#include "standin/import_patch.h"
#include "tests/workers/child_run.h"
#include "workers/channel_code.h"
#include "workers/frame_worker.h"

namespace {

using standin::ReportError;

// Makes the worker's request for one service when any command arrives.
class RequestOnCommand : public CommandHandler {
  public:
    RequestOnCommand(FrameWorker& worker, int service) : worker_(worker), service_(service) {}
    void HandleCommand() override {
        switch (service_) {
            case 180:
                worker_.Request180(1, 2, 3);
                break;
            case 200:
                worker_.Request200(1, 2, 3, 4, 5);
                break;
            case 20:
                worker_.Request20(1);
                break;
            case 92:
                worker_.Request92(1, 2);
                break;
            case 100:
                worker_.Request100(1);
                break;
            case 112:
                worker_.Request112(1, 2, 3);
                break;
            default:
                ReportError("no request for service " + std::to_string(service_));
        }
        worker_.channel.PostToHost(CodeProcess, 0);
    }

  private:
    FrameWorker& worker_;
    int service_;
};

class Idle : public CommandHandler {
  public:
    void HandleCommand() override {}
};

// Waits for the worker's next message; its arrival means nothing ended the process.
void AwaitWorker(WorkerChannel& channel) {
    if (WaitForSingleObject(channel.hostEvent.get(), workers_test::ChildPatienceMs) ==
        WAIT_OBJECT_0) {
        standin::ReportLine("worker answered code " + std::to_string(channel.hostCode));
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
        const size_t colon = argument.find(':');
        const int wrongCode = std::atoi(argument.substr(colon + 1).c_str());
        auto* worker = new FrameWorker();
        auto* handler = new RequestOnCommand(*worker, n);
        worker->channel.Start(handler);
        worker->channel.PostToWorker(CodeProcess, 0);
        worker->channel.WaitAtHost();
        standin::ReportLine("request code " + std::to_string(worker->channel.hostCode));
        worker->channel.PostToWorker(wrongCode, 0);
        AwaitWorker(worker->channel);
    } else if (scenario == "owner") {
        auto* body = new BodyInstance();
        switch (n) {
            case 20:
                body->Forward20(1);
                break;
            case 92:
                body->Forward92(1, 2);
                break;
            case 100:
                body->Forward100(1);
                break;
            case 112:
                body->Forward112(1, 2, 3);
                break;
            default:
                ReportError("no forwarder for service " + argument);
        }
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
    } else if (scenario == "empty-slot") {
        static FilterTable table{};
        InitHook(&table);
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
