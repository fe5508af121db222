#include "proxy/proxy_state.h"

extern "C" {
HostServiceTable* SavedHostServices = nullptr;
}
FilterTable* ProcessingFilterTable = nullptr;
FilterTable* InitFilterTable = nullptr;
int32_t CacheRequestHigh = 0;
bool UpdateSuppressed = false;
