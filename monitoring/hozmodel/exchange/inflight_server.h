// The receiving side of the in-flight exchange: an HTTP listener of its
// own (it faces the network, unlike the framework's loopback tables) that
// takes POST bodies for the resource "inflight" from allowed peers, up to
// a body cap, and hands each whole text to the delivery routine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hoz {

inline constexpr size_t kDefaultInflightBodyCap = 64 * 1024;

struct InflightServerOptions {
  std::string bindAddress = "0.0.0.0";
  uint16_t port = 0;  // 0: a free one
  // Numeric peer addresses that may post; empty: any.
  std::vector<std::string> allowedPeers;
  size_t bodyCap = kDefaultInflightBodyCap;
  // Called on the server's thread with each accepted text.
  std::function<void(std::string_view text)> deliver;
};

class InflightServer {
 public:
  // Null with error set when the address is bad or cannot be bound.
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
