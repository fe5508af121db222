#include "base/plugin_state.h"

bool BodyLoaded = false;
FilterTable* BodyTable = nullptr;

ProcessCallbackFn SavedProcessCallback = nullptr;
InitCallbackFn SavedInitCallback = nullptr;
ExitCallbackFn SavedExitCallback = nullptr;
UpdateCallbackFn SavedUpdateCallback = nullptr;
#define BRENNIK_SAVED_AUX(n, offset, argc) AuxCallback##n##Fn SavedAuxCallback##n = nullptr;
BRENNIK_AUX_CALLBACKS(BRENNIK_SAVED_AUX)
#undef BRENNIK_SAVED_AUX
