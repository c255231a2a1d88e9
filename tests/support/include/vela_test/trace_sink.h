// Trace lines taken from the trace service's sink, for tests that compare
// whole lines: each kept as "<function>: <text>", after the service's time,
// process and place head. The test links the trace service (saq).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "vela_test/trace_capture.h"

namespace vela_test {

class TraceSinkTest : public ::testing::Test {
 public:
  using Lines = std::vector<std::string>;

 protected:
  void TearDown() override { capture_.reset(); }
  // From here on the trace runs at the levels the setting gives (read as
  // SAQ_RAS1), and the lines collected so far are dropped.
  void traceAt(const char* setting) {
    capture_.reset();
    capture_.emplace(setting);
  }
  // The lines since traceAt, each after the service's head
  // "<date> <time>.<ms> [<pid>:<tid>] <file>:<line> ".
  Lines tracedLines() const {
    Lines bodies;
    if (!capture_) return bodies;
    for (const std::string& text : capture_->lines()) {
      const size_t place = text.find("] ");
      const size_t function = text.find(' ', place + 2);
      bodies.push_back(text.substr(function + 1));
    }
    return bodies;
  }
  // The lines of one function, in their order.
  Lines of(const std::string& function) const {
    Lines found;
    for (const std::string& line : tracedLines())
      if (line.compare(0, function.size() + 2, function + ": ") == 0) found.push_back(line);
    return found;
  }
  bool has(const std::string& line) const {
    const Lines all = tracedLines();
    return std::find(all.begin(), all.end(), line) != all.end();
  }

 private:
  std::optional<TraceCapture> capture_;
};

}  // namespace vela_test
