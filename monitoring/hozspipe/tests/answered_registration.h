// The agent answers a registration from its own threads, so a try may
// leave it awaiting the answer: tests that need the connection try again
// until it is connected or has failed (bounded).
#pragma once

#include <chrono>
#include <thread>

#include "exit_state.h"
#include "inline_service_anchor.h"

namespace hozspipe::testing {

inline void RegisterUntilAnswered(ExitState& state) {
  AttemptRegistration(state);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (state.registration && state.registration->awaiting() &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    AttemptRegistration(state);
  }
}

}  // namespace hozspipe::testing
