// Standard output of the whole process (every thread) into a file while
// it lives; what it caught is written on to the real output at the end,
// so a failure printed meanwhile is not lost.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>

namespace wub_test {

class CapturedStdout {
 public:
  CapturedStdout() : file_(std::tmpfile()) {
    std::fflush(stdout);
    saved_ = dup(STDOUT_FILENO);
    if (file_ != nullptr && saved_ >= 0) dup2(fileno(file_), STDOUT_FILENO);
  }
  ~CapturedStdout() {
    const std::string caught = text();
    if (saved_ >= 0) {
      dup2(saved_, STDOUT_FILENO);
      close(saved_);
    }
    if (file_ != nullptr) std::fclose(file_);
    std::fwrite(caught.data(), 1, caught.size(), stdout);
    std::fflush(stdout);
  }
  CapturedStdout(const CapturedStdout&) = delete;
  CapturedStdout& operator=(const CapturedStdout&) = delete;

  // Everything written so far; pread leaves the shared offset alone.
  std::string text() {
    std::fflush(stdout);
    std::string caught;
    if (file_ == nullptr) return caught;
    char chunk[4096];
    for (;;) {
      const ssize_t got = pread(fileno(file_), chunk, sizeof chunk, static_cast<off_t>(caught.size()));
      if (got <= 0) break;
      caught.append(chunk, static_cast<size_t>(got));
    }
    return caught;
  }

 private:
  std::FILE* file_;
  int saved_ = -1;
};

}  // namespace wub_test
