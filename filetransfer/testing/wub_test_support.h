// What the file-transfer tests share: the trace lines collected with every
// level on, and a temporary folder removed after the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "saq/ras1.h"

namespace wub_test {

class TracedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SAQ_RAS1", "ALL", 1);
    RAS1_Reconfigure();
    RAS1_SetSink(
        [](const char* line, void* lines) {
          static_cast<std::vector<std::string>*>(lines)->push_back(line);
        },
        &lines_);
  }
  void TearDown() override {
    RAS1_SetSink(nullptr, nullptr);
    unsetenv("SAQ_RAS1");
    RAS1_Reconfigure();
  }
  bool traced(const std::string& text) const {
    for (const std::string& line : lines_)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> lines_;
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
