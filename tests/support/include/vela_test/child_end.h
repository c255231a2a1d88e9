// Test support: how a child process ended, from its wait status. A child
// that a sanitizer stopped exits non-zero, and one that crashed on its way
// out ends by a signal: a test that means a clean end says so.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>
#include <sys/wait.h>

#include <string>

namespace vela_test {

// The wait status in words: "exited with 3", "killed by signal 11 (...)".
inline std::string endText(int status) {
  if (WIFEXITED(status)) return "exited with " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status))
    return "killed by signal " + std::to_string(WTERMSIG(status)) + " (" +
           strsignal(WTERMSIG(status)) + ")";
  return "wait status " + std::to_string(status);
}

// The child exited by itself with this code.
inline ::testing::AssertionResult exitedWith(int status, int code = 0) {
  if (WIFEXITED(status) && WEXITSTATUS(status) == code) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "the child " << endText(status) << ", not exited with " << code << "\n";
}

// The child exited by itself, with whatever code (no crash, no kill).
inline ::testing::AssertionResult exitedByItself(int status) {
  if (WIFEXITED(status)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the child " << endText(status) << "\n";
}

// The child ended by this signal (one the test sent it, not a crash of its
// own before).
inline ::testing::AssertionResult killedBy(int status, int signal) {
  if (WIFSIGNALED(status) && WTERMSIG(status) == signal) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "the child " << endText(status) << ", not killed by signal " << signal << "\n";
}

}  // namespace vela_test
