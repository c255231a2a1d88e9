// The receiving side of the in-flight exchange: an HTTP listener of its
// own that takes POST bodies for the resource "inflight" from allowed
// peers, up to a body cap, and hands each whole text to the delivery
// routine. It listens on loopback unless told otherwise, and beyond
// loopback only with a peer list; one address may hold a few connections
// and a request's header, then its body, must arrive within deadlines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "httpdoor/door_guard.h"

namespace hoz {

inline constexpr size_t kDefaultInflightBodyCap = 64 * 1024;

struct InflightServerOptions {
  std::string bindAddress = "127.0.0.1";
  uint16_t port = 0;  // 0: a free one
  // Numeric peer addresses that may post; empty: any, which only a
  // loopback address may allow.
  std::vector<std::string> allowedPeers;
  httpdoor::DoorLimits limits;
  size_t bodyCap = kDefaultInflightBodyCap;
  // Called on the server's thread with each accepted text.
  std::function<void(std::string_view text)> deliver;
};

class InflightServer {
 public:
  // Null with error set when the address is bad or cannot be bound, or lies
  // beyond loopback without a peer list.
  static std::unique_ptr<InflightServer> Start(InflightServerOptions options, std::string& error);
  ~InflightServer();
  InflightServer(const InflightServer&) = delete;
  InflightServer& operator=(const InflightServer&) = delete;

  uint16_t Port() const;

  struct Impl;

 private:
  explicit InflightServer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl;
};

}  // namespace hoz
