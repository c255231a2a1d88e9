// A credential taken from a BSTR: wiped when it goes, never traced; a null
// BSTR stays a null text.
#pragma once

#include <string>

#include "frame/text.h"

namespace pylx {

class SecretText {
 public:
  SecretText() = default;
  SecretText(const SecretText&) = delete;
  SecretText& operator=(const SecretText&) = delete;
  ~SecretText() {
    volatile char* p = text_.data();
    for (size_t i = 0; i < text_.size(); ++i) p[i] = 0;
  }
  // False for a BSTR that is not valid UTF-16.
  bool take(BSTR text) {
    present_ = text != nullptr;
    return textOf(text, kMaxBytes, text_);
  }
  const char* get() const { return present_ ? text_.c_str() : nullptr; }

 private:
  static constexpr size_t kMaxBytes = 4096;
  std::string text_;
  bool present_ = false;
};

}  // namespace pylx
