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
AuxCallback1Fn SavedAuxCallback1 = nullptr;
AuxCallback2Fn SavedAuxCallback2 = nullptr;
AuxCallback3Fn SavedAuxCallback3 = nullptr;
AuxCallback4Fn SavedAuxCallback4 = nullptr;
AuxCallback5Fn SavedAuxCallback5 = nullptr;
AuxCallback6Fn SavedAuxCallback6 = nullptr;
AuxCallback7Fn SavedAuxCallback7 = nullptr;

void RequireNotExited() {
    if (BodyLoaded && BodyModule.get() == nullptr) {
        FatalError(FatalNoWorker, nullptr);
    }
}
