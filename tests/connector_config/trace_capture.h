// Every trace line of the process written while a capture lives.
#pragma once

#include <stdlib.h>

#include <mutex>
#include <string>
#include <vector>

#include "saq/ras1.h"

namespace yix_test {

class TraceCapture {
 public:
  TraceCapture() {
    ::setenv("SAQ_RAS1", "ALL", 1);
    RAS1_Reconfigure();
    RAS1_SetSink(&TraceCapture::sink, this);
  }
  ~TraceCapture() {
    RAS1_SetSink(nullptr, nullptr);
    ::unsetenv("SAQ_RAS1");
    RAS1_Reconfigure();
  }
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;
  bool holds(const std::string& text) {
    std::lock_guard lock(mutex_);
    for (const std::string& line : lines_)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

 private:
  static void sink(const char* line, void* self) {
    auto* capture = static_cast<TraceCapture*>(self);
    std::lock_guard lock(capture->mutex_);
    capture->lines_.emplace_back(line);
  }
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace yix_test
