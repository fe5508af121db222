#include "shell/get_filter_table.h"

#include "base/body_loader.h"
#include "base/fatal_codes.h"
#include "base/fatal_error.h"
#include "base/module_handles.h"
#include "base/plugin_state.h"
#include "lifecycle/lifecycle_hooks.h"
#include "parallel/process_hook.h"
#include "shell/aux_hooks.h"

namespace {

// Keeps the body's callback aside and puts the hook in its field, but only
// where the body has one: a missing callback must stay missing for the host.
template <typename Fn>
void InterposeIfPresent(Fn& field, Fn& saved, Fn hook) {
    if (field != nullptr) {
        saved = field;
        field = hook;
    }
}

}  // namespace

extern "C" FilterTable* __cdecl GetFilterTable() {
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

    InterposeIfPresent(table->ProcessCallback, SavedProcessCallback, &ProcessHook);

    SavedInitCallback = table->InitCallback;
    SavedExitCallback = table->ExitCallback;
    SavedUpdateCallback = table->UpdateCallback;
    table->InitCallback = &InitHook;
    table->ExitCallback = &ExitHook;
    table->UpdateCallback = &UpdateHook;

    InterposeIfPresent(table->AuxCallback1, SavedAuxCallback1, &AuxHook1);
    InterposeIfPresent(table->AuxCallback2, SavedAuxCallback2, &AuxHook2);
    InterposeIfPresent(table->AuxCallback3, SavedAuxCallback3, &AuxHook3);
    InterposeIfPresent(table->AuxCallback4, SavedAuxCallback4, &AuxHook4);
    InterposeIfPresent(table->AuxCallback5, SavedAuxCallback5, &AuxHook5);
    InterposeIfPresent(table->AuxCallback6, SavedAuxCallback6, &AuxHook6);
    InterposeIfPresent(table->AuxCallback7, SavedAuxCallback7, &AuxHook7);

    table->Flags |= FlagInterposed;
    BodyTable = table;
    return table;
}
