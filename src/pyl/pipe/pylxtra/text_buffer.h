// Bounded text assembly in a fixed work area: appends are cut at the
// capacity and the text stays terminated.
#pragma once

#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace pyl {

template <size_t Capacity>
class TextBuffer {
  static_assert(Capacity > 0);

 public:
  void append(std::string_view text) {
    const size_t n = std::min(room(), text.size());
    std::memcpy(text_ + length_, text.data(), n);
    length_ += n;
    text_[length_] = '\0';
  }

  void appendf(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(text_ + length_, Capacity - length_, format, args);
    va_end(args);
    if (written > 0) length_ += std::min(static_cast<size_t>(written), room());
    text_[length_] = '\0';
  }

  // Characters still free before the terminator.
  size_t room() const { return Capacity - 1 - length_; }
  size_t size() const { return length_; }
  const char* c_str() const { return text_; }
  std::string_view view() const { return {text_, length_}; }

 private:
  char text_[Capacity] = {};
  size_t length_ = 0;
};

}  // namespace pyl
