// A plug-in directory of a test's own: one deliverable beside a chosen body
// variant, installed as "tarvex.dll" and as the numbered copies. Each test
// gets modules nobody has loaded or patched before, since Brennik patches a
// body's table once for the life of that body module.
#pragma once

#include <windows.h>

#include <string>

#include "standin/paths.h"

namespace shelltest {

class ScratchRig {
  public:
    // body: file name of a variant in the bodies directory, or null for a
    // directory without any body. plugin: the name the deliverable gets.
    ScratchRig(int workers, const char* body, const char* plugin = "Brennik.auf");

    bool Ready() const { return ready_; }
    const std::string& Dir() const { return dir_.Path(); }
    const std::string& PluginPath() const { return plugin_; }
    std::string BodyPath() const { return dir_.File("tarvex.dll"); }

  private:
    standin::TempDir dir_;
    std::string plugin_;
    bool ready_ = false;
};

// Exit code of a test process in which the plug-in reported a fatal error.
constexpr UINT FatalInTestExit = 70;

// The plug-in ends the process with exit code 0 after its message box, which
// a test runner would take for success. This replaces the plug-in's
// MessageBoxA and ExitProcess so that a fatal error prints its message and
// ends the test process with FatalInTestExit instead.
void GuardAgainstFatal(HMODULE plugin);

}  // namespace shelltest
