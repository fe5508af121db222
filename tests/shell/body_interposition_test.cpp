// The hooks in the body's table, against the plug-in's own objects: a table
// that still holds this module's hooks when they go in (as one left patched by
// an earlier life at the same address would) never has them kept as the
// body's own callbacks, which would then call themselves.
#include "shell/body_interposition.h"

#include <gtest/gtest.h>

#include "base/plugin_state.h"
#include "lifecycle/lifecycle_hooks.h"
#include "parallel/process_hook.h"
#include "tests/fixture/global_guard.h"

namespace {

int32_t BRENNIK_CDECL BodyProcess(FilterTable*, FrameProcInfo*) {
    return 1;
}
int32_t BRENNIK_CDECL BodyInit(FilterTable*) {
    return 1;
}

TEST(BodyInterposition, HooksFoundInTheTableAreNeverKeptAsTheBodysOwn) {
    fixture::RestoreGlobals globals{Plugin.saved, Plugin.bodyHadInterposedFlag};
    FilterTable table{};
    table.ProcessCallback = &BodyProcess;
    table.InitCallback = &BodyInit;
    Plugin.saved = {};
    InterposeHooks(&table);
    EXPECT_EQ(Plugin.saved.process, &BodyProcess);
    EXPECT_EQ(Plugin.saved.init, &BodyInit);
    EXPECT_EQ(table.ProcessCallback, &ProcessHook);
    EXPECT_EQ(table.InitCallback, &InitHook);

    // A fresh life of the plug-in, the table left as the last one patched it.
    Plugin.saved = {};
    InterposeHooks(&table);
    EXPECT_EQ(Plugin.saved.process, nullptr);
    EXPECT_EQ(Plugin.saved.init, nullptr);
    EXPECT_EQ(Plugin.saved.exit, nullptr);
    EXPECT_EQ(Plugin.saved.update, nullptr);
    // The body's processing callback is not known any more: the host is told
    // there is none; the lifecycle hooks answer for a missing callback.
    EXPECT_EQ(table.ProcessCallback, nullptr);
    EXPECT_EQ(table.InitCallback, &InitHook);
    EXPECT_EQ(table.ExitCallback, &ExitHook);
    EXPECT_EQ(table.UpdateCallback, &UpdateHook);
}

}  // namespace
