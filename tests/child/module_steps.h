// The fatal child's steps on a module it loads through the stand-in host,
// with the module's MessageBoxA and ExitProcess imports recorded: a
// deliverable as the user meets it, or any module that imports both.
//
//   load=PATH          loads PATH and calls its GetFilterTable; first of these steps
//   init exit update=N process=F
//                      process also reports "processed <F> result=<R> checksum=<hex>"
//   frames=N           the clip has N frames from now on (64 x 32, 12 frames at first)
//   set=I:V            the host's table: ValuesA[I] := V
//   counta=N countb=N  the host's table: ValueCountA / ValueCountB := N, over
//                      value arrays of the host's own large enough for any N
//   hold=FILE          load FILE from the module's directory and keep it loaded
//   replace=FILE:BODY  moves FILE of the module's directory aside (a loaded
//                      module keeps running from it) and puts the built body
//                      BODY in its place
//   log                reports "host <table hex> thread=<id>", then every call
//                      the host's services got since the last log step:
//                      "call <offset> thread=<id> args=<hex>,<hex>,..."
//   bodies             reports "body <frame> thread=<id>" for every processing
//                      call the probes of the directory's body modules still hold
//   unload             frees the module (without an exit call of its own)
//   second=FILE        loads FILE of the module's directory as a second plug-in,
//                      in a host of its own, and reports "second loaded"
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "standin/host.h"
#include "standin/module.h"
#include "tests/child/child_step.h"

namespace fixture {

class ModuleSteps {
  public:
    // False when the step is none of these.
    bool Run(const ChildStep& step);

  private:
    // Value arrays that stay valid whatever count the host's table claims.
    struct LargeValues {
        int32_t a[256] = {};
        int32_t b[256] = {};
    };

    void Load(const std::string& path);
    void LoadSecond(const std::string& file);
    standin::Host& LoadedHost(const ChildStep& step) const;
    void Set(const ChildStep& step, FilterTable* table);
    void Replace(const ChildStep& step) const;
    void ReportLog();
    void ReportBodies() const;
    void UseLargeValues(FilterTable* table);

    // Never destroyed but by the unload step: the child ends with
    // ExitProcess, and a step may leave worker threads running in the module.
    std::unique_ptr<standin::Host> host_;
    std::unique_ptr<standin::Host> second_;
    std::string directory_;
    std::unique_ptr<LargeValues> large_;
    std::vector<standin::Module> held_;
    size_t reported_ = 0;  // calls of the host's log reported so far
};

}  // namespace fixture
