#include "shell/get_filter_table.h"

#include "base/body_loader.h"
#include "base/fatal_codes.h"
#include "base/fatal_error.h"
#include "base/plugin_state.h"
#include "lifecycle/lifecycle_hooks.h"
#include "lifecycle/worker_lives.h"
#include "proxy/update_hold.h"
#include "shell/body_interposition.h"

extern "C" FilterTable* BRENNIK_CDECL GetFilterTable() {
    if (Plugin.bodyTable != nullptr) {
        return Plugin.bodyTable;
    }
    // Never null: a module that does not load ends the process with its reason.
    Plugin.bodyModule.Reset(LoadFromPluginDir(MainBodyName));
    const GetFilterTableFn bodyGetFilterTable = FindGetFilterTable(Plugin.bodyModule.get());
    if (bodyGetFilterTable == nullptr) {
        FatalError(FatalBodyNoExport, nullptr);
    }

    FilterTable* table = bodyGetFilterTable();
    if (table == nullptr) {
        FatalError(FatalBodyNullTable, nullptr);
    }
    // Two plug-ins cannot share one body: both would hand the host the same
    // table, and their workers would run the same numbered copies at once.
    if (HeldByAnotherPlugin(*table)) {
        FatalError(FatalBodyTaken, nullptr);
    }
    // An update held during a processing call is delivered as the update
    // hook delivers one.
    HeldUpdates.SetDelivery(&DeliverUpdate);
    InterposeHooks(table);
    Plugin.bodyTable = table;
    return table;
}

void ReleaseBodyAtUnload() {
    if (Plugin.bodyTable != nullptr) {
        RestoreBodyCallbacks(Plugin.bodyTable);
    }
    ReleaseCopiesAtUnload();
    FreeAfterUnload(Plugin.bodyModule.Release());
}
