// ZemTestError: a failure of zemtest's own (files, writing, messaging). The
// program prints "Error:" and the message and exits with 2.
#pragma once

#include <string>

class ZemTestError {
 public:
  explicit ZemTestError(std::string message) : message_(std::move(message)) {}
  const std::string& message() const { return message_; }

 private:
  std::string message_;
};
