// A directory server that takes connections and never answers: a loopback
// socket that listens and is never read. The kernel completes each TCP
// handshake, so a client's connect succeeds and its first request waits.
// With it, a settings file that makes the directory time-out short.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace slapd_test {

class SilentServer {
 public:
  SilentServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd_, 16) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      throw std::runtime_error("silent server: no loopback socket");
    port_ = ntohs(address.sin_port);
  }
  ~SilentServer() {
    for (int held : held_) ::close(held);
    if (fd_ >= 0) ::close(fd_);
  }
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;

  int port() const { return port_; }
  std::string url() const { return "ldap://127.0.0.1:" + std::to_string(port_); }

  // The connections clients made to it so far. Each is taken from the
  // queue and held open unread, as silent as before.
  int connections() {
    for (int held; (held = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;)
      held_.push_back(held);
    return static_cast<int>(held_.size());
  }

 private:
  std::vector<int> held_;
  int fd_ = -1;
  int port_ = 0;
};

// Points ORVANE_QUVO_SETTINGS at a file of its own whose directory time-out
// is one second, for as long as it lives.
class ShortDirectoryTimeout {
 public:
  ShortDirectoryTimeout()
      : path_((std::filesystem::temp_directory_path() /
               ("quvo-timeout-" + std::to_string(::getpid()) + ".conf"))
                  .string()) {
    std::ofstream(path_) << "PYLDIRTIMEOUT=1\n";
    ::setenv("ORVANE_QUVO_SETTINGS", path_.c_str(), 1);
  }
  ~ShortDirectoryTimeout() {
    ::unsetenv("ORVANE_QUVO_SETTINGS");
    std::filesystem::remove(path_);
  }
  ShortDirectoryTimeout(const ShortDirectoryTimeout&) = delete;
  ShortDirectoryTimeout& operator=(const ShortDirectoryTimeout&) = delete;

 private:
  std::string path_;
};

}  // namespace slapd_test
