// A bounded poll for a condition, for tests on a busy machine.
#pragma once

#include <chrono>
#include <thread>

namespace agentfw_test {

template <typename Condition>
bool waitFor(Condition condition, int seconds = 30) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return condition();
}

}  // namespace agentfw_test
