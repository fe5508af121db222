// One deliverable loaded in this process through the stand-in host, with the
// probes of the body modules it loaded. Tests drive the host's table and read
// what each body saw.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "standin/host.h"
#include "testbody/tarvex_probe.h"

namespace workers_test {

// The probe of the module loaded from path, or null when none is loaded.
tarvex::BodyProbe* LoadedProbe(const std::string& path);

// A directory with the N-worker deliverable, the given body as "tarvex.dll"
// and as every numbered copy, except that copy `oddNumber` is `oddBody`
// (omitted when oddBody is empty).
class PluginDir {
  public:
    PluginDir(int workers, const char* body, int oddNumber = 0, const char* oddBody = "");
    const std::string& Path() const { return dir_.Path(); }

  private:
    standin::TempDir dir_;
};

class Session {
  public:
    // Loads <directory>\Brennik.auf; by default the N-worker rig.
    explicit Session(int workers, const std::string& directory = std::string());
    ~Session();  // ends the workers if a test left them running
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    std::optional<int32_t> Init();
    std::optional<int32_t> Exit();

    std::string File(const std::string& name) const { return directory_ + "\\" + name; }
    std::string CopyFile(int number) const;  // "tarvex-<number>.dll"
    tarvex::BodyProbe* Main() const { return LoadedProbe(File("tarvex.dll")); }
    tarvex::BodyProbe* Copy(int number) const { return LoadedProbe(CopyFile(number)); }

    // Holds a module of the directory so that it outlives the plug-in's reference.
    tarvex::BodyProbe* Hold(const std::string& name);

    const int workers;
    standin::Host host;
    uint32_t hostThread() const { return host.ThreadId(); }

  private:
    std::string directory_;
    bool running_ = false;
    std::vector<std::unique_ptr<standin::Module>> held_;
};

// Every processing record a probe still holds, frame -> thread that ran it.
void CollectFrameThreads(const tarvex::BodyProbe& probe, std::map<int32_t, uint32_t>& out);

}  // namespace workers_test
