#include "rsync_daemon.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "run_env.h"

namespace bench {

namespace {

sockaddr_in loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  return address;
}

// A loopback port free when asked (the daemon binds it right after).
int freeLoopbackPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  // Port 0 lets the kernel choose a free port, which getsockname then reads back; if either call
  // fails the result stays -1.
  sockaddr_in address = loopback(0);
  socklen_t length = sizeof address;
  int port = -1;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  close(fd);
  return port;
}

bool accepts(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return false;
  const sockaddr_in address = loopback(port);
  const bool connected =
      connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return connected;
}

}  // namespace

RsyncDaemon::RsyncDaemon(const std::string& module, const std::string& folder,
                         const std::string& etc)
    : module_(module), folder_(folder), port_(freeLoopbackPort()) {
  if (port_ < 0) return;
  // The unnamed stream below closes at the end of its statement, so the configuration is written
  // out before the fork.
  const std::string config = etc + "/rsyncd.conf";
  // The module's files are written as the bench's user, never as nobody.
  std::ofstream(config) << "use chroot = no\nuid = " << getuid() << "\ngid = " << getgid()
                        << "\nlog file = " << etc << "/rsyncd.log\n[" << module
                        << "]\n  path = " << folder << "\n  read only = no\n";
  pid_ = fork();
  if (pid_ == 0) {
    const std::string out = etc + "/rsyncd.out";
    freopen(out.c_str(), "w", stdout);
    freopen(out.c_str(), "a", stderr);
    const std::string portOption = "--port=" + std::to_string(port_);
    const std::string configOption = "--config=" + config;
    // With --no-detach the daemon stays in the forked process, so pid_ remains the right target
    // for kill, waitpid and the CPU reading.
    execlp("rsync", "rsync", "--daemon", "--no-detach", "--address=127.0.0.1", portOption.c_str(),
           configOption.c_str(), static_cast<char*>(nullptr));
    // Reached only when the exec failed; _exit skips the exit handlers and stdio buffers copied
    // from the parent.
    _exit(127);
  }
  // A bounded wait for the listener, given up at once when the daemon ends.
  for (int tries = 0; pid_ > 0 && tries < 500 && !running_; ++tries) {
    running_ = accepts(port_);
    if (running_) break;
    // This call also reaps an ended child, so pid_ is cleared to keep the destructor from
    // signalling a number that may since belong to another process. A child that is alive but
    // still silent after 500 tries of 10 ms, about five seconds, keeps its pid_ and is stopped by
    // the destructor.
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

RsyncDaemon::~RsyncDaemon() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

std::string RsyncDaemon::moduleUrl() const {
  return "rsync://127.0.0.1:" + std::to_string(port_) + "/" + module_ + "/";
}

double RsyncDaemon::childrenCpu() const {
  return pid_ > 0 ? waitedChildrenCpuSeconds(std::to_string(pid_)) : -1;
}

}  // namespace bench
