// Connections held by a process of another user: a child that takes the
// user's identity, opens connections to a loopback listener and starts a
// request header on each that it never ends. For tests of listeners that
// tell local users apart.
#pragma once

#include <arpa/inet.h>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vela_test {

// A shell command run as user and group 65534 without extra groups (the
// caller must be root): another local client of a listener.
inline std::string asOtherLocalUser(const std::string& command) {
  return "setpriv --reuid=65534 --regid=65534 --clear-groups " + command;
}

// A connection to 127.0.0.1:port; -1 when none is made.
inline int connectToLoopback(uint16_t port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

class OtherUserClients {
 public:
  OtherUserClients(uid_t uid, gid_t gid, uint16_t port, int count) {
    int ask[2];
    int answer[2];
    if (pipe(ask) != 0) return;
    if (pipe(answer) != 0) {
      close(ask[0]);
      close(ask[1]);
      return;
    }
    child_ = fork();
    if (child_ == 0) {
      close(ask[1]);
      close(answer[0]);
      if (setgroups(0, nullptr) != 0 || setresgid(gid, gid, gid) != 0 ||
          setresuid(uid, uid, uid) != 0)
        _exit(2);
      serve(ask[0], answer[1], port, count);
      _exit(0);
    }
    close(ask[0]);
    close(answer[1]);
    ask_ = ask[1];
    answer_ = answer[0];
    opened_ = question('o');
  }
  ~OtherUserClients() {
    if (ask_ >= 0) close(ask_);  // the child ends when its question pipe does
    if (answer_ >= 0) close(answer_);
    if (child_ > 0) waitpid(child_, nullptr, 0);
  }
  OtherUserClients(const OtherUserClients&) = delete;
  OtherUserClients& operator=(const OtherUserClients&) = delete;

  // Connections the child opened; -1 when it could not become the user.
  int opened() const { return opened_; }
  // How many of them the listener has closed by now.
  int closedByServer() { return question('c'); }

 private:
  int question(char what) {
    if (ask_ < 0 || write(ask_, &what, 1) != 1) return -1;
    unsigned char said = 0;
    return read(answer_, &said, 1) == 1 ? said : -1;
  }

  static bool closed(int fd) {
    pollfd entry{fd, POLLIN, 0};
    if (poll(&entry, 1, 0) != 1) return false;
    char byte = 0;
    return (entry.revents & (POLLHUP | POLLERR)) != 0 ||
           recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) <= 0;
  }

  static void serve(int ask, int answer, uint16_t port, int count) {
    std::vector<int> sockets;
    static const char kStarted[] = "GET /tables HTTP/1.1\r\nHost: x\r\n";
    for (int i = 0; i < count && i < 255; ++i)
      if (const int fd = connectToLoopback(port); fd >= 0) {
        (void)send(fd, kStarted, sizeof kStarted - 1, MSG_NOSIGNAL);
        sockets.push_back(fd);
      }
    for (char what = 0; read(ask, &what, 1) == 1;) {
      unsigned char said = 0;
      if (what == 'o')
        said = static_cast<unsigned char>(sockets.size());
      else
        for (const int fd : sockets) said += closed(fd) ? 1 : 0;
      if (write(answer, &said, 1) != 1) break;
    }
  }

  pid_t child_ = -1;
  int ask_ = -1;
  int answer_ = -1;
  int opened_ = -1;
};

}  // namespace vela_test
