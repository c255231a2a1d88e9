// What the adapter tests share: a caught repository error and a collector
// of the trace lines (and so of the adapter's log lines).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "saq/ras1.h"
#include "vobutil/error.h"

namespace ldap_adapter_test {

struct Raised {
  bool raised = false;
  uint32_t code = 0;
  uint32_t layer = 0;
  std::string detail;
};

inline Raised raisedBy(const std::function<void()>& call) {
  try {
    call();
  } catch (const VobErrorFull& error) {
    return {true, error.getReturnCode(), error.getFailedLayer(), error.what()};
  }
  return {};
}

// Switches every trace class on for the test's life and keeps the lines.
class TraceLines {
 public:
  TraceLines() {
    setenv("SAQ_RAS1", "ALL", 1);
    RAS1_Reconfigure();
    RAS1_SetSink(&collect, this);
  }
  ~TraceLines() {
    RAS1_SetSink(nullptr, nullptr);
    unsetenv("SAQ_RAS1");
    RAS1_Reconfigure();
  }
  TraceLines(const TraceLines&) = delete;
  TraceLines& operator=(const TraceLines&) = delete;

  bool has(const std::string& text) const {
    for (const std::string& line : lines_)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  void clear() { lines_.clear(); }

 private:
  static void collect(const char* line, void* self) {
    static_cast<TraceLines*>(self)->lines_.emplace_back(line);
  }
  std::vector<std::string> lines_;
};

}  // namespace ldap_adapter_test
