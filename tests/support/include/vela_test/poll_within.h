// A bounded wait on a condition, for tests whose peers are whole processes.
#pragma once

#include <chrono>

#include "vela_test/shell_command.h"

namespace vela_test {

// Polls until done or the patience is spent.
template <typename Done>
bool within(std::chrono::seconds patience, Done done) {
  return waitUntil(done, patience);
}

}  // namespace vela_test
