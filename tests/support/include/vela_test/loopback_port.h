// Loopback TCP ports for tests: one that a listener holds (a port taken),
// or one that nobody listens on right now.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace vela_test {

// A socket bound to a free loopback port; listening when asked. The port
// stays taken while the object lives.
class LoopbackPort {
 public:
  explicit LoopbackPort(bool listening) : fd_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        (listening && listen(fd_, 1) != 0) ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return;
    port_ = ntohs(address.sin_port);
  }
  ~LoopbackPort() {
    if (fd_ >= 0) close(fd_);
  }
  LoopbackPort(const LoopbackPort&) = delete;
  LoopbackPort& operator=(const LoopbackPort&) = delete;

  // 0 when no port could be had.
  int port() const { return port_; }
  // The socket, for a test's own peer to accept on when listening.
  int fd() const { return fd_; }
  std::string text() const { return std::to_string(port_); }

 private:
  int fd_;
  int port_ = 0;
};

// A loopback port nobody listens on right now.
inline int freeLoopbackPort() { return LoopbackPort(false).port(); }

}  // namespace vela_test
