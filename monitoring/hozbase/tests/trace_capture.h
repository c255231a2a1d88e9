// Every trace note of the test process, for tests that check them; also a
// prefix of this test process's own, so parallel test runs share nothing.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "hozbase/kernel_names.h"
#include "saq/ras1.h"
#include "vela_test/named_objects.h"

namespace hoz::testing {

class TraceCapture {
 public:
  TraceCapture() {
    setenv("SAQ_RAS1", "ALL", 1);
    RAS1_Reconfigure();
    RAS1_SetSink(&TraceCapture::collect, this);
  }
  ~TraceCapture() {
    RAS1_SetSink(nullptr, nullptr);
    unsetenv("SAQ_RAS1");
    RAS1_Reconfigure();
  }

  bool saw(const std::string& text) {
    std::lock_guard<std::mutex> hold(*mutex_);
    for (const std::string& line : lines_)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  // The note texts written by the function, in order.
  std::vector<std::string> notes(const std::string& function) {
    std::lock_guard<std::mutex> hold(*mutex_);
    std::vector<std::string> texts;
    const std::string mark = " " + function + ": ";
    for (const std::string& line : lines_) {
      const size_t at = line.find(mark);
      if (at != std::string::npos) texts.push_back(line.substr(at + mark.size()));
    }
    return texts;
  }

 private:
  static void collect(const char* line, void* context) {
    auto* self = static_cast<TraceCapture*>(context);
    std::lock_guard<std::mutex> hold(*self->mutex_);
    self->lines_.emplace_back(line);
  }
  // On the heap: a capture lives on a test's stack, and a later test's
  // mutex at the same address would look like this one to a lock-order
  // checker (a std::mutex ends without telling it).
  std::unique_ptr<std::mutex> mutex_ = std::make_unique<std::mutex>();
  std::vector<std::string> lines_;
};

// PlatformInitialize with an instance named after this process; the
// letter at its end keeps one test process's prefix from being the start
// of another's. Its objects go when the process exits.
inline void initializeOwnInstance() {
  const std::string instance = "T" + std::to_string(getpid()) + "X";
  setenv("HOZINSTANCE", instance.c_str(), 1);
  PlatformInitialize("hoztest", 1);
  vela_test::removeInstanceObjectsAtExit(instance);
}

}  // namespace hoz::testing
