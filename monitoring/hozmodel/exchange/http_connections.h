// The sending side of the in-flight exchange: one connection per catcher
// text, each with the texts that could not be sent yet, oldest first. A
// new text for a catcher goes after the older ones; the "Http" timer
// retries every queue; a queue still failing 600 seconds after it became
// non-empty is dropped. Every operation holds one lock, so sends, retries
// and proxy changes never overlap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/http_targets.h"
#include "hozbase/time_value.h"

namespace hoz {

// Delivers one text to a URI, through the proxy URI when not empty: 0 when
// the peer took it, else a code of the client.
class InflightPoster {
 public:
  virtual ~InflightPoster() = default;
  virtual int Post(const std::string& uri, const std::string& proxy, std::string_view body) = 0;
};

inline constexpr uint32_t kInflightQueueSeconds = 600;
// Texts one catcher's queue holds at most; later ones are dropped.
inline constexpr size_t kMaxQueuedTexts = 1000;
// Catcher texts served at once; texts for further ones are dropped.
inline constexpr size_t kMaxCatcherConnections = 256;

struct HttpExchangeOptions {
  std::function<TimeValue()> clock = CurrentTime;
  // Host name to dotted IPv4 text, empty when it has none.
  std::function<std::string(const std::string&)> resolve = ResolveIPv4;
  // Numeric peer addresses that may be contacted; empty: any.
  std::vector<std::string> allowedPeers;
  // The test settings "http send fails", "http resend fails", "http fake proxy".
  bool sendFails = false;
  bool resendFails = false;
  bool fakeProxy = false;
};

class HttpClientConnections {
 public:
  HttpClientConnections(InflightPoster& poster, HttpExchangeOptions options = {});
  ~HttpClientConnections();
  HttpClientConnections(const HttpClientConnections&) = delete;
  HttpClientConnections& operator=(const HttpClientConnections&) = delete;

  // Sends the text to the catcher after its older texts, or queues it.
  void Send(std::shared_ptr<const std::string> text, const std::string& catcher);
  // The "Http" timer: every connection retries its queue.
  void Resend();
  void AlterHttpProxies(std::vector<HttpProxy> proxies);
  void Print();
  // Texts waiting for the catcher.
  size_t Queued(const std::string& catcher);

 private:
  struct Connection;
  // Null when the table of connections is full.
  Connection* connectionFor(const std::string& catcher);
  int put(Connection& connection, const std::string& text);
  bool sent(int result, bool resending) const;
  void resend(Connection& connection);

  InflightPoster& poster;
  HttpExchangeOptions options;
  std::mutex lock;
  std::vector<HttpProxy> proxies;
  std::deque<std::unique_ptr<Connection>> connections;  // newest first
};

}  // namespace hoz
