/*
 * Builds plug-in directories out of a deliverable and body modules, runs a deliverable through a
 * host object, and reads the probes of the bodies it loaded. Init and Exit keep running_ up to
 * date, and the destructor uses it to end a plug-in the test left running. Probes are looked up by
 * full path, so the directory must be the one the modules were loaded from.
 */
#include "tests/workers/session.h"

#include <map>

#include "testbody/probe_lookup.h"

namespace workers_test {

tarvex::BodyProbe* LoadedProbe(const std::string& path) {
    return tarvex::ProbeOfLoadedModule(path);
}

PluginDir::PluginDir(int workers, const char* body, int oddNumber, const char* oddBody) {
    dir_.Copy(standin::DeliverablePath(workers), "Brennik.auf");
    dir_.Copy(standin::BodyPath(body), "tarvex.dll");
    for (int k = 2; k <= workers; ++k) {
        const std::string name = "tarvex-" + std::to_string(k) + ".dll";
        if (k != oddNumber) {
            dir_.Copy(standin::BodyPath(body), name);
        } else if (oddBody[0] != '\0') {
            dir_.Copy(standin::BodyPath(oddBody), name);
        }
    }
}

// host is declared before directory_ and so is built first; its path therefore comes from the
// argument, not from the member.
Session::Session(int workerCount, const std::string& directory)
    : workers(workerCount),
      host((directory.empty() ? standin::RigPath(workerCount, "") : directory + "\\") +
               "Brennik.auf",
           standin::ClipFormat{}),
      directory_(directory.empty() ? standin::RigPath(workerCount, "") : directory) {
    // File adds its own backslash.
    while (!directory_.empty() && directory_.back() == '\\') {
        directory_.pop_back();
    }
}

Session::~Session() {
    if (running_) {
        host.Exit();
    }
}

std::optional<int32_t> Session::Init() {
    running_ = true;
    return host.Init();
}

std::optional<int32_t> Session::Exit() {
    running_ = false;
    return host.Exit();
}

std::string Session::CopyFile(int number) const {
    return File("tarvex-" + std::to_string(number) + ".dll");
}

tarvex::BodyProbe* Session::Hold(const std::string& name) {
    held_.push_back(std::make_unique<standin::Module>(File(name)));
    return LoadedProbe(File(name));
}

void CollectFrameThreads(const tarvex::BodyProbe& probe, std::map<int32_t, uint32_t>& out) {
    const int kept =
        probe.processCalls < tarvex::ProbeRingSize ? probe.processCalls : tarvex::ProbeRingSize;
    // If a frame was recorded twice, the higher slot wins.
    for (int i = 0; i < kept; ++i) {
        const tarvex::ProbeProcess& r = probe.process[i];
        out[r.frame] = r.threadId;
    }
}

}  // namespace workers_test
