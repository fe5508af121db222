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
//   init exit update=N process=F
#include <windows.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "standin/child_report.h"
#include "standin/host.h"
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
            host_.Process(std::atoi(value.c_str()));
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
