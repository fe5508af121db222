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

    InterposeIfPresent(table->ProcessCallback, SavedProcessCallback, &ProcessHook);

    SavedInitCallback = table->InitCallback;
    SavedExitCallback = table->ExitCallback;
    SavedUpdateCallback = table->UpdateCallback;
    table->InitCallback = &InitHook;
    table->ExitCallback = &ExitHook;
    table->UpdateCallback = &UpdateHook;

#define BRENNIK_INTERPOSE_AUX(n, offset, argc) \
    InterposeIfPresent(table->AuxCallback##n, SavedAuxCallback##n, AuxHook##n);
    BRENNIK_AUX_CALLBACKS(BRENNIK_INTERPOSE_AUX)
#undef BRENNIK_INTERPOSE_AUX

    table->Flags |= FlagInterposed;
    BodyTable = table;
    return table;
}
