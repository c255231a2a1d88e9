// Where the in-flight records of this agent's non-client processes go
// (bound as the model's InflightSender): to this agent's own model when the
// record names this agent as its catcher, otherwise in the XML form to the
// catcher over the sending side. The test settings of HOZAPUT steer it.
#pragma once

#include <string>

#include "exchange/http_connections.h"
#include "hozbase/anchor_ref.h"
#include "hozbase/cache_item.h"
#include "inflight/extra_inflight.h"

namespace hoz {

class InflightExchange {
 public:
  // connections may be null (nothing is sent then); unitTest is HOZAPUT.
  InflightExchange(std::string ownList, HttpClientConnections* connections, std::string unitTest);

  // InflightSend: the items and the extra are in their adding windows.
  void Send(CacheItem* workflow, CacheItem* event, ExtraInflight* extra);

 private:
  bool unitTest(const char* setting) const;
  void sendXml(CacheItem* workflow, CacheItem* event, ExtraInflight* extra);

  std::string ownList;
  HttpClientConnections* connections;
  std::string setting;
};

// Binds the exchange as the model's InflightSender; null unbinds. The
// exchange must outlive the binding.
void BindInflightExchange(InflightExchange* exchange);

}  // namespace hoz
