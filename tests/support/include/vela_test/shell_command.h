// A shell command run to its end with its output, and a bounded poll, for
// tests that drive real programs (curl, viewers, tools).
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace vela_test {

struct ShellResult {
  int status = -1;     // the exit status, -1 when it did not exit
  std::string output;  // standard output and error
};

inline ShellResult runShell(const std::string& command) {
  ShellResult result;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  size_t got = 0;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, got);
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// Tests of this very program, disabled ones included, run in a process of
// its own (with `environment`, NAME=VALUE words, set there): for a scenario
// whose end, or what it leaves behind, the calling test judges.
inline ShellResult runOwnTests(const std::string& filter, const std::string& environment = "") {
  char self[4096];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return {};
  return runShell(environment + " '" + std::string(self, static_cast<size_t>(length)) +
                  "' --gtest_also_run_disabled_tests '--gtest_filter=" + filter + "'");
}

// Polls the condition every 10 ms for at most `limit`; its last answer.
template <typename Condition>
bool waitUntil(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(60)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return condition();
}

}  // namespace vela_test
