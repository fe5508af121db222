#include "proxy/proxy_state.h"

extern "C" {
HostServiceTable* SavedHostServices = nullptr;
}
FilterTable* HostCallTable = nullptr;
FilterTable* InitFilterTable = nullptr;
