// What the user's two messaging programs share: failures counted and
// printed, the binary body, and the copy of the program started as the
// business element, whose output is read with a bound.
#pragma once

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

extern char** environ;

namespace user {

inline int failures = 0;

inline void check(bool ok, const std::string& what) {
  if (ok) return;
  ++failures;
  std::printf("FAILED: %s\n", what.c_str());
  std::fflush(stdout);
}

// The binary body: lead, every byte value, three NULs.
inline std::string allBytes(char lead) {
  std::string bytes(1, lead);
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  return bytes + std::string(3, '\0');
}

// This program again, as "self <role>", its output on a pipe.
struct Peer {
  pid_t pid = -1;
  int out = -1;
  std::string seen;

  bool start(const char* self, const char* role = "serve") {
    int fds[2];
    if (pipe(fds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    char* argv[] = {const_cast<char*>(self), const_cast<char*>(role), nullptr};
    const int rc = posix_spawn(&pid, self, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    out = fds[0];
    return rc == 0;
  }
  // Reads the element's output until it holds text (at most two minutes).
  bool waitFor(const std::string& text) {
    for (int rounds = 0; rounds < 1200 && seen.find(text) == std::string::npos; ++rounds) {
      pollfd p{out, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char buffer[512];
      const ssize_t n = read(out, buffer, sizeof buffer);
      if (n <= 0) break;
      seen.append(buffer, static_cast<size_t>(n));
    }
    return seen.find(text) != std::string::npos;
  }
  // Kills the element where it stands (kill -9) and reaps it.
  void kill() {
    ::kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(out);
    seen.clear();
  }
  // The element's wait status once it said "served" and ended.
  int finish() {
    int status = 0;
    waitFor("served");
    if (waitpid(pid, &status, 0) != pid) return -1;
    close(out);
    return status;
  }
};

}  // namespace user
