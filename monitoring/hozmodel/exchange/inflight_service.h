// The in-flight exchange of one agent process, started and stopped as a
// whole: the listener, the own address list (also the catcher text of the
// end-to-end events), the sending side and its binding as the model's
// InflightSender. The agent calls Resend from its "Http" timer (60 s).
//
// Settings (environment): HOZHTTPPORT the listening port (default 0, a free
// one), HOZHTTPBIND its address (default 127.0.0.1, or 0.0.0.0 when a peer
// list is set; an address beyond loopback needs the list), HOZHTTPPEERS the
// numeric peer addresses allowed on both sides (comma separated; unset:
// any),
// HOZHTTPMAXBODY the body cap in bytes (default 65536), HOZAPUT the test
// setting.
#pragma once

#include <memory>
#include <string>

#include "exchange/curl_poster.h"
#include "exchange/http_connections.h"
#include "exchange/inflight_exchange.h"
#include "exchange/inflight_server.h"

namespace hoz {

class InflightService {
 public:
  // StartInflight: null with error set when a setting is bad or the
  // listener cannot be bound.
  static std::unique_ptr<InflightService> Start(std::string& error);
  // StopInflight: unbinds the sender, then stops the listener.
  ~InflightService();
  InflightService(const InflightService&) = delete;
  InflightService& operator=(const InflightService&) = delete;

  // The "Http" timer.
  void Resend() { connections->Resend(); }
  void AlterHttpProxies(std::vector<HttpProxy> proxies) {
    connections->AlterHttpProxies(std::move(proxies));
  }
  const std::string& OwnList() const { return ownList; }
  uint16_t Port() const { return server->Port(); }

 private:
  InflightService() = default;
  std::string ownList;
  CurlPoster poster;
  std::unique_ptr<HttpClientConnections> connections;
  std::unique_ptr<InflightExchange> exchange;
  std::unique_ptr<InflightServer> server;
};

}  // namespace hoz
