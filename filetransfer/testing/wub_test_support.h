// What the file-transfer tests share: the trace lines collected with every
// level on, and a temporary folder removed after the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "vela_test/heap_in_use.h"
#include "vela_test/trace_capture.h"

namespace wub_test {

using vela_test::heapInUse;

class TracedTest : public ::testing::Test {
 protected:
  void SetUp() override { capture_.emplace(); }
  void TearDown() override { capture_.reset(); }
  bool traced(const std::string& text) const {
    for (const std::string& line : capture_->lines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  std::optional<vela_test::TraceCapture> capture_;
};

// A fresh folder under /tmp named after prefix, removed with the object.
class TempDir {
 public:
  explicit TempDir(const char* prefix) {
    std::string pattern = std::string("/tmp/") + prefix + "_XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace wub_test
