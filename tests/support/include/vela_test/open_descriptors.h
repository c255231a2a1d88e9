// The descriptors a test process holds open, for tests that repeated
// failures give back what they took.
#pragma once

#include <filesystem>

namespace vela_test {

inline int openDescriptors() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++count;
  }
  return count;
}

}  // namespace vela_test
