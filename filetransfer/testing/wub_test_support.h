// What the file-transfer tests share: the trace lines collected with every
// level on, and a temporary folder removed after the test.
#pragma once

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "vela_test/trace_capture.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define WUB_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define WUB_TEST_SANITIZED 1
#endif
#endif
#ifdef WUB_TEST_SANITIZED
// The sanitizers' own allocator counts what is allocated (mallinfo2 does not
// see it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace wub_test {

// Bytes the process holds allocated now.
inline size_t heapInUse() {
#ifdef WUB_TEST_SANITIZED
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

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
