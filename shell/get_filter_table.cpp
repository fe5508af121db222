#include "shell/get_filter_table.h"

#include "base/body_loader.h"
#include "base/fatal_codes.h"
#include "base/fatal_error.h"
#include "base/module_handles.h"
#include "base/plugin_state.h"
#include "lifecycle/lifecycle_hooks.h"
#include "proxy/update_hold.h"
#include "shell/body_interposition.h"

extern "C" FilterTable* BRENNIK_CDECL GetFilterTable() {
    if (BodyLoaded) {
        return BodyTable;
    }
    BodyModule.Reset(LoadFromPluginDir(MainBodyName));
    if (BodyModule.get() == nullptr) {
        FatalError(FatalBodyNoModule, nullptr);
    }
    const GetFilterTableFn bodyGetFilterTable = FindGetFilterTable(BodyModule.get());
    if (bodyGetFilterTable == nullptr) {
        FatalError(FatalBodyNoExport, nullptr);
    }
    BodyLoaded = true;

    FilterTable* table = bodyGetFilterTable();
    if (table == nullptr) {
        FatalError(FatalBodyNullTable, nullptr);
    }
    // An update held during a processing call is delivered as the update
    // hook delivers one.
    HeldUpdates.SetDelivery(&DeliverUpdate);
    InterposeHooks(table);
    BodyTable = table;
    return table;
}

void ReleaseBodyAtUnload() {
    if (BodyTable != nullptr) {
        RestoreBodyCallbacks(BodyTable);
    }
    FreeBodyModuleAfterUnload();
}
