// Test support: programs a test starts as processes of their own, each
// with its standard output and error in <folder>/<tag>.out. Any still
// running when the object goes are killed and reaped.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vela_test {

// The whole contents of a file; empty when it cannot be read.
inline std::string fileContents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// How many times the text holds the part, overlaps counted.
inline int timesIn(const std::string& text, const std::string& part) {
  int found = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
  return found;
}

class PeerProcesses {
 public:
  // finishPatience: how long a finish waits by default (a suite whose
  // peers run long transfers gives more).
  explicit PeerProcesses(std::string folder,
                         std::chrono::milliseconds finishPatience = kFinishPatience)
      : folder_(std::move(folder)), finishPatience_(finishPatience) {}
  PeerProcesses(const PeerProcesses&) = delete;
  PeerProcesses& operator=(const PeerProcesses&) = delete;
  ~PeerProcesses() {
    for (pid_t pid : running_) kill(pid, SIGKILL), waitpid(pid, nullptr, 0);
  }

  // Starts argv[0] with argv; its output goes to <folder>/<tag>.out.
  pid_t start(const std::string& tag, std::vector<std::string> argv) {
    const std::string out = folder_ + "/" + tag + ".out";
    // Made before the fork: the child of a threaded process must not
    // allocate before its exec (a lock another thread held stays held).
    std::vector<char*> args;
    for (std::string& arg : argv) args.push_back(arg.data());
    args.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
      const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(fd, 1);
      dup2(fd, 2);
      execv(args[0], args.data());
      _exit(127);
    }
    // A pid the kernel gave again is a new peer, not the one that ended.
    std::erase_if(ended_, [pid](const auto& end) { return end.first == pid; });
    running_.push_back(pid);
    return pid;
  }
  // How long a finish waits for a peer that should be ending: one that
  // hangs is killed then, and reads as killed, instead of holding the
  // test until its time runs out with nothing said. Below the suites'
  // usual 300-second test time.
  static constexpr std::chrono::seconds kFinishPatience{240};

  // The wait status of a peer, once it ended; killed (SIGKILL) when it did
  // not end within the finish patience.
  int finish(pid_t pid) { return finish(pid, finishPatience_); }
  int finish(pid_t pid, std::chrono::milliseconds patience) {
    int status = 0;
    if (finishWithin(pid, patience, status)) return status;
    std::fprintf(stderr, "peer %d did not end within %lld ms: killed\n", static_cast<int>(pid),
                 static_cast<long long>(patience.count()));
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    ended_.emplace_back(pid, status);
    std::erase(running_, pid);
    return status;
  }
  // The same within `patience`: false (the peer still running) when it
  // did not end by then.
  bool finishWithin(pid_t pid, std::chrono::milliseconds patience, int& status) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    if (reaped(pid, status)) return true;
    for (;;) {
      const pid_t got = waitpid(pid, &status, WNOHANG);
      if (got == pid) {
        // Kept, so a later finish of the same peer reads how it ended.
        ended_.emplace_back(pid, status);
        std::erase(running_, pid);
        return true;
      }
      // Not (or no longer) a child of ours: nothing left to wait for.
      if (got < 0 && errno == ECHILD) return true;
      if (std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  std::string output(const std::string& tag) const {
    return fileContents(folder_ + "/" + tag + ".out");
  }
  // Waits until the peer's output holds `text`; false when it ended first
  // or did not get there within `patience`.
  bool waitForOutput(pid_t pid, const std::string& tag, const std::string& text,
                     std::chrono::seconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < deadline) {
      if (output(tag).find(text) != std::string::npos) return true;
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        // Kept for the test's finish: how it ended is still to be seen.
        ended_.emplace_back(pid, status);
        std::erase(running_, pid);
        return output(tag).find(text) != std::string::npos;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

 private:
  // The status of a peer already reaped by a look at its output or an
  // earlier finish.
  bool reaped(pid_t pid, int& status) const {
    const auto at = std::find_if(ended_.begin(), ended_.end(),
                                 [pid](const auto& end) { return end.first == pid; });
    if (at == ended_.end()) return false;
    status = at->second;
    return true;
  }

  std::string folder_;
  std::chrono::milliseconds finishPatience_;
  std::vector<pid_t> running_;
  std::vector<std::pair<pid_t, int>> ended_;
};

}  // namespace vela_test
