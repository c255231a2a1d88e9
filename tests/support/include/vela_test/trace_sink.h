// Trace lines taken from the trace service's sink, for tests that compare
// whole lines: each kept as "<function>: <text>", after the service's time,
// process and place head. The test links the trace service (saq).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "saq/ras1.h"

namespace vela_test {

class TraceSinkTest : public ::testing::Test {
 public:
  using Lines = std::vector<std::string>;

 protected:

  void TearDown() override {
    RAS1_SetSink(nullptr, nullptr);
    unsetenv("SAQ_RAS1");
    RAS1_Reconfigure();
  }
  // From here on the trace runs at the levels the setting gives (read as
  // SAQ_RAS1), and the lines collected so far are dropped.
  void traceAt(const char* setting) {
    setenv("SAQ_RAS1", setting, 1);
    RAS1_Reconfigure();
    lines_.clear();
    RAS1_SetSink(
        [](const char* line, void* lines) {
          // "<date> <time>.<ms> [<pid>:<tid>] <file>:<line> " comes first.
          std::string text = line;
          const size_t place = text.find("] ");
          const size_t function = text.find(' ', place + 2);
          static_cast<Lines*>(lines)->push_back(text.substr(function + 1));
        },
        &lines_);
  }
  // The lines of one function, in their order.
  Lines of(const std::string& function) const {
    Lines found;
    for (const std::string& line : lines_)
      if (line.compare(0, function.size() + 2, function + ": ") == 0) found.push_back(line);
    return found;
  }
  bool has(const std::string& line) const {
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
  }

  Lines lines_;
};

}  // namespace vela_test
