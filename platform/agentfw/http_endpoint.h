// The agent's HTTP endpoint: serves the handlers of http/ on
// $AGENTFW_BIND (default 127.0.0.1) and $AGENTFW_PORT (default the agent's
// fixed port, 0 a free one), and writes the port in use to <agent>.port in
// the agent's folder, beside <agent>.token, the command token it makes at
// start. Each connection has its thread; a client address may hold a few
// connections, and a request's header must be in within
// $AGENTFW_HEADER_SECONDS (default 10), its body within as long again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace agentfw {

class HttpEndpoint {
 public:
  // Null with `error` set when a setting is bad, the token file is refused
  // or the port cannot be bound.
  static std::unique_ptr<HttpEndpoint> start(const std::string& agent, std::string& error);
  ~HttpEndpoint();
  HttpEndpoint(const HttpEndpoint&) = delete;
  HttpEndpoint& operator=(const HttpEndpoint&) = delete;

  uint16_t port() const;

  struct Impl;

 private:
  explicit HttpEndpoint(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace agentfw
