// A bounded wait on a condition, for tests whose peers are whole processes.
#pragma once

#include <chrono>
#include <thread>

namespace vela_test {

// Polls until done or the patience is spent.
template <typename Done>
bool within(std::chrono::seconds patience, Done done) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (std::chrono::steady_clock::now() < deadline) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return done();
}

}  // namespace vela_test
