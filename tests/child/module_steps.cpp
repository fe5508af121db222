#include "tests/child/module_steps.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "standin/child_report.h"
#include "standin/paths.h"
#include "testbody/probe_lookup.h"

namespace fixture {
namespace {

using standin::ReportError;

// Eight digits and the terminator fit the buffer, and the result has no 0x prefix.
std::string Hex(uint32_t v) {
    char text[12];
    std::snprintf(text, sizeof text, "%x", v);
    return text;
}

// Given to both hosts as beforeGetTable, so that a fatal error raised while the module hands out
// its table is recorded too.
void RecordFatalEnds(HMODULE module) {
    if (!standin::InstallFatalRecorders(module)) {
        ReportError("cannot record the module's MessageBoxA and ExitProcess");
    }
}

}  // namespace

bool ModuleSteps::Run(const ChildStep& step) {
    const std::string& key = step.key;
    if (key == "load") {
        Load(step.value);
        return true;
    }
    if (key == "second") {
        LoadSecond(step.value);
        return true;
    }
    if (key != "init" && key != "exit" && key != "update" && key != "process" && key != "frames" &&
        key != "set" && key != "counta" && key != "countb" && key != "hold" && key != "replace" &&
        key != "log" && key != "bodies" && key != "unload") {
        return false;
    }
    standin::Host& host = LoadedHost(step);
    if (key == "init") {
        host.Init();
    } else if (key == "exit") {
        host.Exit();
    } else if (key == "update") {
        host.Update(step.Number(0));
    } else if (key == "process") {
        const standin::ProcessResult r = host.Process(step.Number(0));
        char line[96];
        std::snprintf(line, sizeof line, "processed %d result=%d checksum=%016llx", r.frame,
                      r.result, static_cast<unsigned long long>(r.checksum));
        standin::ReportLine(line);
    } else if (key == "frames") {
        standin::ClipFormat clip = host.Format();
        clip.FrameCount = step.Number(0);
        host.SetFormat(clip);
    } else if (key == "set") {
        Set(step, host.Table());
    } else if (key == "counta" || key == "countb") {
        UseLargeValues(host.Table());
        (key == "counta" ? host.Table()->ValueCountA : host.Table()->ValueCountB) = step.Number(0);
    } else if (key == "hold") {
        held_.emplace_back(directory_ + "\\" + step.Part(0));
        if (!held_.back().Loaded()) {
            ReportError("cannot load " + step.Part(0));
        }
    } else if (key == "replace") {
        Replace(step);
    } else if (key == "log") {
        ReportLog();
    } else if (key == "bodies") {
        ReportBodies();
    } else {
        host_.reset();
    }
    return true;
}

// The checks run from module to export to table, so the report names the first stage that failed.
void ModuleSteps::Load(const std::string& path) {
    if (host_ != nullptr) {
        ReportError("a module is loaded already");
    }
    standin::HostOptions options;
    options.beforeGetTable = &RecordFatalEnds;
    options.keepPixels = false;
    host_ = std::make_unique<standin::Host>(path, standin::ClipFormat{}, options);
    if (!host_->ModuleLoaded()) {
        ReportError("cannot load " + path + ": error " + std::to_string(host_->LoadError()));
    }
    if (!host_->HasGetFilterTable()) {
        ReportError("no GetFilterTable in " + path);
    }
    if (!host_->Loaded()) {
        ReportError("no table from " + path);
    }
    // Cuts at the last separator of either kind: "out/x.dll" gives "out".
    directory_ = path.substr(0, path.find_last_of("\\/"));
}

void ModuleSteps::LoadSecond(const std::string& file) {
    // directory_ is set only at the end of a successful Load, so an empty one means that no first
    // module was loaded.
    if (directory_.empty() || second_ != nullptr) {
        ReportError("a second module needs a first one, and only one");
    }
    standin::HostOptions options;
    options.beforeGetTable = &RecordFatalEnds;
    options.keepPixels = false;
    second_ =
        std::make_unique<standin::Host>(directory_ + "\\" + file, standin::ClipFormat{}, options);
    if (!second_->Loaded()) {
        ReportError("no table from " + file);
    }
    standin::ReportLine("second loaded");
}

standin::Host& ModuleSteps::LoadedHost(const ChildStep& step) const {
    if (host_ == nullptr) {
        ReportError("no module loaded for step " + step.text);
    }
    return *host_;
}

void ModuleSteps::Set(const ChildStep& step, FilterTable* table) {
    const int32_t index = step.Number(0);
    // The index is checked against the table's current count before the write: with a count of 4,
    // indexes 0 to 3 pass.
    if (table->ValuesA == nullptr || index < 0 || index >= table->ValueCountA) {
        ReportError("cannot set ValuesA[" + std::to_string(index) + "]");
    }
    table->ValuesA[index] = step.Number(1);
}

void ModuleSteps::Replace(const ChildStep& step) const {
    const std::string file = directory_ + "\\" + step.Part(0);
    const std::string body = standin::BodyPath(step.Part(1).c_str());
    // Windows lets a loaded DLL be renamed but not overwritten, hence the move. It must come
    // first, since the TRUE makes CopyFileA fail if the target still exists. A ".replaced" file
    // left by an earlier step is overwritten.
    if (!MoveFileExA(file.c_str(), (file + ".replaced").c_str(), MOVEFILE_REPLACE_EXISTING) ||
        !CopyFileA(body.c_str(), file.c_str(), TRUE)) {
        ReportError("cannot replace " + file + " with " + body);
    }
}

void ModuleSteps::ReportLog() {
    standin::ReportLine("host " + Hex(reinterpret_cast<uintptr_t>(host_->Table())) +
                        " thread=" + std::to_string(host_->ThreadId()));
    // Works on a snapshot, so calls that services receive meanwhile are left for the next log
    // step. If 5 calls were reported before and the snapshot holds 8, entries 5 to 7 are printed.
    const std::vector<standin::ServiceCall> calls = host_->Log().Snapshot();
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

void ModuleSteps::ReportBodies() const {
    // Number 1 is the plug-in itself and 2 to 8 are its copies. A file without a loaded probe
    // counts as holding nothing.
    for (int number = 1; number <= 8; ++number) {
        const std::string file = number == 1 ? "tarvex.dll" : standin::CopyName(number);
        const tarvex::BodyProbe* probe = tarvex::ProbeOfLoadedModule(directory_ + "\\" + file);
        // processCalls keeps counting beyond the ring, so it is capped at the number of slots.
        // After 3 calls slots 0 to 2 are read. Lines come in slot order.
        const int32_t held =
            probe == nullptr ? 0 : std::min(probe->processCalls, tarvex::ProbeRingSize);
        for (int32_t i = 0; i < held; ++i) {
            const tarvex::ProbeProcess& p = probe->process[i];
            standin::ReportLine("body " + std::to_string(p.frame) +
                                " thread=" + std::to_string(p.threadId));
        }
    }
}

void ModuleSteps::UseLargeValues(FilterTable* table) {
    // A second counta or countb must not copy again: the table already points at these arrays, and
    // its count may no longer match the module's own.
    if (large_ != nullptr) {
        return;
    }
    // The unused entries start at 0. The table points into this block from here on, so it has to
    // outlive the table's use.
    large_ = std::make_unique<LargeValues>();
    for (int i = 0; i < table->ValueCountA; ++i) {
        large_->a[i] = table->ValuesA[i];
    }
    for (int i = 0; i < table->ValueCountB; ++i) {
        large_->b[i] = table->ValuesB[i];
    }
    table->ValuesA = large_->a;
    table->ValuesB = large_->b;
}

}  // namespace fixture
