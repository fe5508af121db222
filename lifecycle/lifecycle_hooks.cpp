#include "lifecycle/lifecycle_hooks.h"

#include "base/plugin_state.h"
#include "lifecycle/worker_lives.h"
#include "parallel/lookahead_cache.h"
#include "proxy/proxy_state.h"
#include "proxy/proxy_table.h"
#include "proxy/update_hold.h"

namespace {

// The main body's own init and update run with the proxy table in its
// HostServices, so that a frame-cache request it makes there is seen (the host
// must keep frames for every body); every other call goes on to the host.
class ProxyInstalled {
  public:
    explicit ProxyInstalled(FilterTable* table)
        : table_(table), hostServices_(table->HostServices) {
        if (hostServices_ != nullptr && hostServices_ != ProxyServiceTableAddress()) {
            Proxy.hostServices = hostServices_;
            table_->HostServices = ProxyServiceTableAddress();
        }
    }
    ~ProxyInstalled() { table_->HostServices = hostServices_; }
    ProxyInstalled(const ProxyInstalled&) = delete;
    ProxyInstalled& operator=(const ProxyInstalled&) = delete;

  private:
    FilterTable* table_;
    HostServiceTable* hostServices_;
};

// The host's call being served names the table that services 176 and 180 go
// out with; an update delivered inside a processing call gives it back after.
class ServingCall {
  public:
    explicit ServingCall(FilterTable* table) : previous_(Proxy.callTable) {
        Proxy.callTable = table;
    }
    ~ServingCall() { Proxy.callTable = previous_; }
    ServingCall(const ServingCall&) = delete;
    ServingCall& operator=(const ServingCall&) = delete;

  private:
    FilterTable* previous_;
};

}  // namespace

int32_t BRENNIK_CDECL InitHook(FilterTable* table) {
    table->ModuleHandle = Plugin.body.get();
    Proxy.callTable = table;
    Proxy.initTable = table;
    if (Proxy.hostServices == nullptr) {
        Proxy.hostServices = table->HostServices;
    }
    int32_t result = 1;
    if (Plugin.saved.init != nullptr) {
        ProxyInstalled proxy(table);
        result = Plugin.saved.init(table);
    }
    StartWorkers(table);
    return result;
}

int32_t BRENNIK_CDECL ExitHook(FilterTable* table) {
    const int32_t result = Plugin.saved.exit != nullptr ? Plugin.saved.exit(table) : 1;
    // The body stays loaded: the host may still read the table it was given,
    // and may even call exit again. It is freed when the plug-in is.
    EndWorkers();
    return result;
}

int32_t BRENNIK_CDECL UpdateHook(FilterTable* table, int32_t argument) {
    if (HeldUpdates.Holding()) {
        HeldUpdates.Hold(table, argument);
        return 1;
    }
    return DeliverUpdate(table, argument);
}

int32_t DeliverUpdate(FilterTable* table, int32_t argument) {
    ClearCachedFrames();
    if (Plugin.saved.update == nullptr) {
        return 1;
    }
    ServingCall serving(table);
    int32_t result;
    {
        ProxyInstalled proxy(table);
        result = Plugin.saved.update(table, argument);
    }
    UpdateCopies(table, argument);
    return result;
}
