// How the dispatcher finds the parts of its configuration by name, and
// copies events it forwards.
#pragma once

#include <memory>

#include "yixfw320/yix_component.h"
#include "yixfw320/yix_events.h"
#include "yixfw320/yix_synchronizer.h"
#include "yixshr/yix_config_elements.h"

namespace yixfwk {

// Configurations by name (null or empty name: none), or the first client.
yixServerConfig* serverConfig(const yixDispatcherConfig& config, const KString* name);
yixClientConfig* clientConfig(const yixDispatcherConfig& config, const KString* name);
yixClientConfig* firstClient(const yixDispatcherConfig& config);
yixSynchronizerConfig* synchronizerConfig(const yixDispatcherConfig& config, const KString* name);

// Calls each for every existing component of the kind.
template <typename Each>
void forEachServer(const yixDispatcherConfig& config, Each each) {
  for (int i = 0; i < config.getNumServers(); ++i) {
    yixServerConfig* server = nullptr;
    if (config.getServerConfig(i, &server) && server && server->getServer())
      each(*server, *server->getServer());
  }
}
template <typename Each>
void forEachClient(const yixDispatcherConfig& config, Each each) {
  for (int i = 0; i < config.getNumClients(); ++i) {
    yixClientConfig* client = nullptr;
    if (config.getClientConfig(i, &client) && client && client->getClient())
      each(*client, *client->getClient());
  }
}
template <typename Each>
void forEachSynchronizer(const yixDispatcherConfig& config, Each each) {
  for (int i = 0; i < config.getNumSynchronizers(); ++i) {
    yixSynchronizerConfig* sync = nullptr;
    if (config.getSynchronizerConfig(i, &sync) && sync && sync->getSynchronizer())
      each(*sync, *sync->getSynchronizer());
  }
}

// A new event of the source's own class with all its fields; user data
// moves to the copy.
std::unique_ptr<yixTriggerEvent> takeCopy(yixTriggerEvent& source);

// A transaction event of the kind from the dispatcher to a target.
std::unique_ptr<yixTransactionEvent> reply(int32_t kind, const KString* origin,
                                           const KString* target, const uint8_t* tid, int32_t code);

}  // namespace yixfwk
