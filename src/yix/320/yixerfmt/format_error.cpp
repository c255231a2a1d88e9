#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "message_format.h"
#include "secret_mask.h"
#include "yixerf/yixerf.h"

namespace yixerf {
namespace {

// Appends bytes to a bounded, always terminated buffer.
class Output {
 public:
  Output(char* buffer, uint32_t length) : buffer_(buffer), length_(length) { buffer_[0] = '\0'; }
  uint32_t written() const { return written_; }
  bool room() const { return written_ + 1 < length_; }
  // Whether n more characters and the terminator fit.
  bool fits(std::size_t n) const { return n + written_ < length_; }
  void put(char c) {
    buffer_[written_++] = c;
    buffer_[written_] = '\0';
  }
  void put(const std::string& text) {
    std::memcpy(buffer_ + written_, text.data(), text.size());
    written_ += static_cast<uint32_t>(text.size());
    buffer_[written_] = '\0';
  }

 private:
  char* buffer_;
  uint32_t length_;
  uint32_t written_ = 0;
};

}  // namespace

void expandText(const char* text, const char* const inserts[4], NullInsert nulls, char* buffer,
                uint32_t length) {
  if (!buffer || length == 0) return;
  Output out(buffer, length);
  if (!text) return;
  for (const char* p = text; *p && out.room(); ++p) {
    if (*p != '%') {
      out.put(*p);
      continue;
    }
    const char next = p[1];
    if (next == '%') {
      out.put('%');
      ++p;
      continue;
    }
    if (next >= '1' && next <= '4') {
      const char* insert = inserts[next - '1'];
      if (insert || nulls == NullInsert::kAsText) {
        const std::string value = insert ? maskSecrets(insert) : std::string("(null)");
        if (out.fits(value.size())) {
          out.put(value);
          ++p;
          continue;
        }
      }
    }
    // Not replaced: the "%" stands and what follows is copied as it is.
    out.put('%');
  }
}

}  // namespace yixerf

void yixFormatError(const char* text, const char* insert1, const char* insert2, const char* insert3,
                    const char* insert4, char* buffer, uint32_t length) {
  const char* inserts[4] = {insert1, insert2, insert3, insert4};
  yixerf::expandText(text, inserts, yixerf::NullInsert::kAsText, buffer, length);
}

void yixFormatHeader(const yixXcptDesc* desc, uint32_t flags, const char* name, char* buffer,
                     uint32_t length) {
  if (!buffer || length == 0) return;
  buffer[0] = '\0';
  std::string header;
  const auto add = [&](const std::string& part) {
    if (header.size() + part.size() < length) header += part;
  };
  if (flags & YIX_HEADER_TIME) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04u/%02u/%02u,%02u:%02u:%02u",
                  static_cast<unsigned>(local.tm_year + 1900),
                  static_cast<unsigned>(local.tm_mon + 1), static_cast<unsigned>(local.tm_mday),
                  static_cast<unsigned>(local.tm_hour), static_cast<unsigned>(local.tm_min),
                  static_cast<unsigned>(local.tm_sec));
    add(stamp);
    if (desc) {
      const uint32_t severity = desc->EventId >> 30;
      add(severity == 0 ? ",Information " : severity == 1 ? ",Warning " : ",Error ");
    }
  }
  if (flags & YIX_HEADER_NAME) {
    add("[");
    add(name ? name : "");
    add("]");
  }
  std::memcpy(buffer, header.c_str(), header.size() + 1);
}
