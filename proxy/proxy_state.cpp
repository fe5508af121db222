/*
 * Defines the one record that the proxy's forwarders and frame-cache counts share.
 */
#include "proxy/proxy_state.h"

extern "C" {
ProxyState Proxy;
}
