#include "lifecycle/lifecycle_hooks.h"

#include "base/plugin_state.h"
#include "lifecycle/worker_lives.h"
#include "parallel/lookahead_cache.h"
#include "parallel/worker_traffic.h"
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
    TakeBodysNewCallbacks(table);
    // What the workers asked while the host was away comes first; then they
    // stop: a body starts afresh, and nothing computed before may stand for
    // its frames.
    HandleWaitingMessages();
    DrainWorkers();
    table->ModuleHandle = Plugin.bodyModule.get();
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
    TakeBodysNewCallbacks(table);
    if (result == 0) {
        // The body refused to start: it runs alone, as it would without
        // Brennik, and nothing of the workers is left behind.
        EndWorkers(table);
        return result;
    }
    StartWorkers(table);
    return result;
}

int32_t BRENNIK_CDECL ExitHook(FilterTable* table) {
    TakeBodysNewCallbacks(table);
    HandleWaitingMessages();
    DrainWorkers();
    // The copies' exits, on this thread, call the host through the proxy.
    ServingCall serving(table);
    const int32_t result = Plugin.saved.exit != nullptr ? Plugin.saved.exit(table) : 1;
    TakeBodysNewCallbacks(table);
    // The bodies stay loaded: the host may still read the table it was given,
    // may call exit again or init once more. They are freed when the plug-in is.
    EndWorkers(table);
    return result;
}

int32_t BRENNIK_CDECL UpdateHook(FilterTable* table, int32_t argument) {
    TakeBodysNewCallbacks(table);
    if (HeldUpdates.Holding()) {
        HeldUpdates.Hold(table, argument);
        return 1;
    }
    return DeliverUpdate(table, argument);
}

int32_t DeliverUpdate(FilterTable* table, int32_t argument) {
    // Every body gets the update while it is idle, and nothing computed
    // before it may stand for a frame after it.
    HandleWaitingMessages();
    DrainWorkers();
    if (Plugin.saved.update == nullptr) {
        return 1;
    }
    ServingCall serving(table);
    int32_t result;
    {
        ProxyInstalled proxy(table);
        result = Plugin.saved.update(table, argument);
    }
    TakeBodysNewCallbacks(table);
    UpdateCopies(table, argument);
    return result;
}
