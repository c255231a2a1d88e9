// Streams for feeding the console dialogues, as a console would: input
// through a pipe, output captured in memory.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace yix_test {

// Input written into a pipe and closed, read back as a stream.
class FedInput {
 public:
  explicit FedInput(const std::string& text) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    // Small inputs fit in the pipe: written whole before anything reads.
    if (::write(fds[1], text.data(), text.size()) != static_cast<ssize_t>(text.size())) return;
    ::close(fds[1]);
    in_ = ::fdopen(fds[0], "r");
  }
  ~FedInput() {
    if (in_) std::fclose(in_);
  }
  std::FILE* stream() const { return in_; }

 private:
  std::FILE* in_ = nullptr;
};

// What the dialogue wrote.
class CapturedOutput {
 public:
  CapturedOutput() : out_(open_memstream(&buffer_, &size_)) {}
  ~CapturedOutput() {
    if (out_) std::fclose(out_);
    std::free(buffer_);
  }
  std::FILE* stream() const { return out_; }
  std::string text() {
    std::fflush(out_);
    return std::string(buffer_, size_);
  }

 private:
  char* buffer_ = nullptr;
  size_t size_ = 0;
  std::FILE* out_;
};

}  // namespace yix_test
