// Test support: the trace lines the process writes while a TraceCapture
// lives, at the levels its SAQ_RAS1 setting names; the trace is back to its
// default destination and setting when it goes. For tests of programs that
// link the trace service (saq).
#pragma once
#include <stdlib.h>

#include <string>
#include <vector>

#include "saq/ras1.h"

namespace vela_test {

class TraceCapture {
 public:
  explicit TraceCapture(const char* setting = "ALL") {
    setenv("SAQ_RAS1", setting, 1);
    RAS1_Reconfigure();
    RAS1_SetSink(
        [](const char* line, void* lines) {
          static_cast<std::vector<std::string>*>(lines)->emplace_back(line);
        },
        &lines_);
  }
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;
  ~TraceCapture() {
    RAS1_SetSink(nullptr, nullptr);
    unsetenv("SAQ_RAS1");
    RAS1_Reconfigure();
  }

  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

// The trace lines a call writes with every trace level on, one a line.
template <typename Call>
std::string tracedBy(Call call) {
  const TraceCapture capture;
  call();
  std::string text;
  for (const std::string& line : capture.lines()) (text += line) += '\n';
  return text;
}

}  // namespace vela_test
