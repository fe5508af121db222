// A plug-in directory of its own with its main body loaded by the test before the plug-in, so
// the test can read the body's table as the body made it and see the body's
// probe; the plug-in then gets the same body module from the same path.
#pragma once

#include <windows.h>

#include <cstdint>

#include "base/host_records.h"
#include "standin/module.h"
#include "testbody/tarvex_probe.h"
#include "tests/fixture/session.h"

namespace fixture {

class LoadedRig {
  public:
    LoadedRig(int workers, const char* body);
    // Runs the exit hook unless the test did, so the plug-in lets go of the
    // body and its worker threads before the modules and files go.
    ~LoadedRig();
    LoadedRig(const LoadedRig&) = delete;
    LoadedRig& operator=(const LoadedRig&) = delete;

    bool Ready() const { return ready_; }
    std::string PluginPath() const { return rig_.PluginPath(); }
    HMODULE Plugin() const { return plugin_.Get(); }
    // The body's own table, from the body's own GetFilterTable.
    FilterTable* BodyTable() const { return bodyTable_; }
    const tarvex::BodyProbe& Probe() const { return *probe_; }

    // Calls the plug-in's GetFilterTable.
    FilterTable* GetTable();
    // Calls the exit hook of the table the plug-in returned.
    int32_t Exit();

  private:
    fixture::PluginDir rig_;
    standin::Module body_;
    standin::Module plugin_;
    FilterTable* bodyTable_ = nullptr;
    tarvex::BodyProbe* probe_ = nullptr;
    GetFilterTableFn pluginGetTable_ = nullptr;
    FilterTable* returned_ = nullptr;
    bool exited_ = false;
    bool ready_ = false;
};

}  // namespace fixture
