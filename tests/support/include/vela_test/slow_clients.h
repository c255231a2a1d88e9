// Clients that open connections to a loopback listener and send a request
// header a line at a time without ever ending it, or a whole header and
// then its body a few bytes at a time: what a user who wants to hold every
// connection of a server does. For tests of listeners' limits.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace vela_test {

// Which part of its request a slow client never ends.
enum class SlowPart { Header, Body };

class SlowClients {
 public:
  // Opens `count` connections from `source` (a loopback address) to
  // 127.0.0.1:port, each with a started header, or with a whole header of
  // `request` (method and path) that announces a body it then trickles.
  SlowClients(const char* source, uint16_t port, int count, SlowPart part = SlowPart::Header,
              const std::string& request = "GET /tables") {
    for (int i = 0; i < count; ++i) {
      const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_in from{};
      from.sin_family = AF_INET;
      inet_pton(AF_INET, source, &from.sin_addr);
      sockaddr_in to{};
      to.sin_family = AF_INET;
      to.sin_port = htons(port);
      to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
          connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        if (fd >= 0) close(fd);
        continue;
      }
      sendLine(fd, request + " HTTP/1.1\r\nHost: x\r\n" +
                       (part == SlowPart::Body ? "Content-Length: 60000\r\n\r\n" : ""));
      sockets_.push_back(fd);
    }
    const std::string trickle = part == SlowPart::Body ? "x" : "X-Slow: 1\r\n";
    trickler_ = std::thread([this, trickle] {
      while (!stop_) {
        for (const int fd : sockets_) sendLine(fd, trickle);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    });
  }
  ~SlowClients() {
    stop_ = true;
    trickler_.join();
    for (const int fd : sockets_) close(fd);
  }
  SlowClients(const SlowClients&) = delete;
  SlowClients& operator=(const SlowClients&) = delete;

  int opened() const { return static_cast<int>(sockets_.size()); }

  // How many of the connections the server has closed by now.
  int closedByServer() const {
    int closed = 0;
    for (const int fd : sockets_) {
      pollfd entry{fd, POLLIN, 0};
      if (poll(&entry, 1, 0) != 1) continue;
      char byte = 0;
      if ((entry.revents & (POLLHUP | POLLERR)) != 0 ||
          recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) <= 0)
        ++closed;
    }
    return closed;
  }

 private:
  static void sendLine(int fd, const std::string& line) {
    (void)send(fd, line.data(), line.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  }

  std::vector<int> sockets_;
  std::atomic<bool> stop_{false};
  std::thread trickler_;
};

}  // namespace vela_test
