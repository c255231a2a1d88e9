// Every trace line of the test process while a TraceLines lives, with the
// trace level it sets.
#pragma once

#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "saq/ras1.h"

namespace juqtables_test {

class TraceLines {
 public:
  explicit TraceLines(const char* level) {
    setenv("SAQ_RAS1", level, 1);
    RAS1_Reconfigure();
    RAS1_SetSink(&TraceLines::collect, this);
  }
  ~TraceLines() {
    RAS1_SetSink(nullptr, nullptr);
    unsetenv("SAQ_RAS1");
    RAS1_Reconfigure();
  }
  std::vector<std::string> containing(const std::string& text) {
    std::lock_guard hold(mutex_);
    std::vector<std::string> found;
    for (const std::string& line : lines_)
      if (line.find(text) != std::string::npos) found.push_back(line);
    return found;
  }
  size_t count() {
    std::lock_guard hold(mutex_);
    return lines_.size();
  }

 private:
  static void collect(const char* line, void* context) {
    auto* self = static_cast<TraceLines*>(context);
    std::lock_guard hold(self->mutex_);
    self->lines_.emplace_back(line);
  }
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace juqtables_test
