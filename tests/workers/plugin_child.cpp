// Child process for fatal errors of a deliverable as the user meets them:
// loads the plug-in through the stand-in host with its MessageBoxA and
// ExitProcess imports recorded, then runs the steps of the command line in order.
//
//   workers_plugin_child <report> <Brennik.auf> step...
//
//   hold=FILE          load FILE from the plug-in's directory and keep it loaded
//   arm=FILE:I:V       as hold, and set ValuesA[I] := V in that module's own table
//   set=I:V            the host's table: ValuesA[I] := V
//   counta=N countb=N  the host's table: ValueCountA / ValueCountB := N, over
//                      value arrays of the host's own large enough for any N
//   replace=FILE:BODY  moves FILE of the plug-in's directory aside (a loaded
//                      module keeps running from it) and puts the built body
//                      BODY in its place
//   frames=N           the clip has N frames from now on
//   init exit update=N process=F
//                      process also reports "processed <F> result=<R> checksum=<hex>"
//   log                reports "host <table hex> thread=<id>", then every call
//                      the host's services got since the last log step:
//                      "call <offset> thread=<id> args=<hex>,<hex>,..."
//   bodies             reports "body <frame> thread=<id>" for every
//                      processing call the probes of the directory's body
//                      modules still hold
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "standin/child_report.h"
#include "standin/host.h"
#include "standin/paths.h"
#include "testbody/probe_lookup.h"

namespace {

using standin::ReportError;

std::string DirectoryOf(const std::string& path) {
    return path.substr(0, path.find_last_of("\\/"));
}

std::vector<int32_t> Numbers(const std::string& s) {
    std::vector<int32_t> out;
    size_t at = 0;
    while (at <= s.size()) {
        const size_t colon = s.find(':', at);
        out.push_back(
            static_cast<int32_t>(std::strtol(s.substr(at, colon - at).c_str(), nullptr, 0)));
        if (colon == std::string::npos) {
            break;
        }
        at = colon + 1;
    }
    return out;
}

// Value arrays that stay valid whatever count the host's table claims.
struct LargeValues {
    int32_t a[256] = {};
    int32_t b[256] = {};
};

class Steps {
  public:
    Steps(standin::Host& host, std::string directory)
        : host_(host), directory_(std::move(directory)) {}

    void Run(const std::string& step) {
        standin::ReportStep(step);
        const size_t eq = step.find('=');
        const std::string key = step.substr(0, eq);
        const std::string value = eq == std::string::npos ? std::string() : step.substr(eq + 1);
        FilterTable* t = host_.Table();
        if (key == "init") {
            host_.Init();
        } else if (key == "exit") {
            host_.Exit();
        } else if (key == "update") {
            host_.Update(std::atoi(value.c_str()));
        } else if (key == "process") {
            const standin::ProcessResult r = host_.Process(std::atoi(value.c_str()));
            char line[96];
            std::snprintf(line, sizeof line, "processed %d result=%d checksum=%016llx", r.frame,
                          r.result, static_cast<unsigned long long>(r.checksum));
            standin::ReportLine(line);
        } else if (key == "frames") {
            standin::ClipFormat clip = host_.Format();
            clip.FrameCount = std::atoi(value.c_str());
            host_.SetFormat(clip);
        } else if (key == "log") {
            ReportLog();
        } else if (key == "bodies") {
            ReportBodies();
        } else if (key == "set") {
            const std::vector<int32_t> n = Numbers(value);
            t->ValuesA[n.at(0)] = n.at(1);
        } else if (key == "counta" || key == "countb") {
            UseLargeValues(t);
            (key == "counta" ? t->ValueCountA : t->ValueCountB) = std::atoi(value.c_str());
        } else if (key == "hold" || key == "arm") {
            const std::string file = value.substr(0, value.find(':'));
            HMODULE m = LoadLibraryA((directory_ + "\\" + file).c_str());
            if (m == nullptr) {
                ReportError("cannot load " + file);
            }
            if (key == "arm") {
                const std::vector<int32_t> n = Numbers(value.substr(file.size() + 1));
                tarvex::ProbeOfModule(m)->staticTable->ValuesA[n.at(0)] = n.at(1);
            }
        } else if (key == "replace") {
            const std::string file = directory_ + "\\" + value.substr(0, value.find(':'));
            const std::string body = standin::BodyPath(value.substr(value.find(':') + 1).c_str());
            if (!MoveFileExA(file.c_str(), (file + ".replaced").c_str(),
                             MOVEFILE_REPLACE_EXISTING) ||
                !CopyFileA(body.c_str(), file.c_str(), TRUE)) {
                ReportError("cannot replace " + file + " with " + body);
            }
        } else {
            ReportError("unknown step " + step);
        }
    }

  private:
    static std::string Hex(uint32_t v) {
        char text[12];
        std::snprintf(text, sizeof text, "%x", v);
        return text;
    }

    void ReportLog() {
        standin::ReportLine("host " + Hex(reinterpret_cast<uintptr_t>(host_.Table())) +
                            " thread=" + std::to_string(host_.ThreadId()));
        const std::vector<standin::ServiceCall> calls = host_.Log().Snapshot();
        for (size_t i = reported_; i < calls.size(); ++i) {
            std::string line = "call " + std::to_string(calls[i].offset) +
                               " thread=" + std::to_string(calls[i].threadId) + " args=";
            for (size_t a = 0; a < calls[i].args.size(); ++a) {
                line += (a == 0 ? "" : ",") + Hex(calls[i].args[a]);
            }
            standin::ReportLine(line);
        }
        reported_ = calls.size();
    }

    void ReportBodies() {
        for (int number = 1; number <= 8; ++number) {
            const std::string file = number == 1 ? "tarvex.dll" : standin::CopyName(number);
            const tarvex::BodyProbe* probe = tarvex::ProbeOfLoadedModule(directory_ + "\\" + file);
            const int32_t held =
                probe == nullptr ? 0 : std::min(probe->processCalls, tarvex::ProbeRingSize);
            for (int32_t i = 0; i < held; ++i) {
                const tarvex::ProbeProcess& p = probe->process[i];
                standin::ReportLine("body " + std::to_string(p.frame) +
                                    " thread=" + std::to_string(p.threadId));
            }
        }
    }

    void UseLargeValues(FilterTable* t) {
        if (large_ != nullptr) {
            return;
        }
        large_ = std::make_unique<LargeValues>();
        for (int i = 0; i < t->ValueCountA; ++i) {
            large_->a[i] = t->ValuesA[i];
        }
        for (int i = 0; i < t->ValueCountB; ++i) {
            large_->b[i] = t->ValuesB[i];
        }
        t->ValuesA = large_->a;
        t->ValuesB = large_->b;
    }

    standin::Host& host_;
    std::string directory_;
    std::unique_ptr<LargeValues> large_;
    size_t reported_ = 0;  // calls of the host's log reported so far
};

void PatchOrFail(HMODULE module) {
    if (!standin::InstallFatalRecorders(module)) {
        ReportError("cannot patch the plug-in's imports");
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || !standin::OpenReport(argv[1])) {
        return static_cast<int>(standin::ChildErrorExit);
    }
    standin::HostOptions options;
    options.beforeGetTable = &PatchOrFail;
    options.keepPixels = false;
    standin::ReportStep("gettable");
    // Never destroyed: a scenario may leave worker threads running in the plug-in.
    auto* host = new standin::Host(argv[2], standin::ClipFormat{}, options);
    if (!host->Loaded()) {
        ReportError("no table from " + std::string(argv[2]));
    }
    Steps steps(*host, DirectoryOf(argv[2]));
    for (int i = 3; i < argc; ++i) {
        steps.Run(argv[i]);
    }
    standin::ReportDone();
}
