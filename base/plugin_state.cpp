#include "base/plugin_state.h"

#include "base/fatal_codes.h"
#include "base/fatal_error.h"
#include "base/module_handles.h"

bool BodyLoaded = false;
FilterTable* BodyTable = nullptr;

ProcessCallbackFn SavedProcessCallback = nullptr;
InitCallbackFn SavedInitCallback = nullptr;
ExitCallbackFn SavedExitCallback = nullptr;
UpdateCallbackFn SavedUpdateCallback = nullptr;
#define BRENNIK_SAVED_AUX(n, offset, argc) AuxCallback##n##Fn SavedAuxCallback##n = nullptr;
BRENNIK_AUX_CALLBACKS(BRENNIK_SAVED_AUX)
#undef BRENNIK_SAVED_AUX

void RequireNotExited() {
    if (BodyLoaded && BodyModule.get() == nullptr) {
        FatalError(FatalNoWorker, nullptr);
    }
}
