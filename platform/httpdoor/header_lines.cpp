#include "httpdoor/header_lines.h"

#include <strings.h>

#include "httpdoor/first_line.h"

namespace httpdoor {
namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

// The value between optional white space is digits alone.
bool digitsAlone(std::string_view value) {
  while (!value.empty() && blank(value.front())) value.remove_prefix(1);
  while (!value.empty() && blank(value.back())) value.remove_suffix(1);
  if (value.empty()) return false;
  for (const char c : value)
    if (c < '0' || c > '9') return false;
  return true;
}

bool namesContentLength(std::string_view name) {
  constexpr std::string_view kName = "Content-Length";
  return name.size() == kName.size() && strncasecmp(name.data(), kName.data(), kName.size()) == 0;
}

}  // namespace

HeaderLines judgeHeaderLines(std::string_view bytes) {
  bytes = bytes.substr(0, kFirstLineLook);
  size_t at = 0;
  // Empty lines before the request line are passed over, as the listener does.
  while (at < bytes.size() && (bytes[at] == '\r' || bytes[at] == '\n')) ++at;
  bool requestLine = true;
  for (;;) {
    const size_t end = bytes.find('\n', at);
    if (end == std::string_view::npos) {
      if (bytes.size() < kFirstLineLook) return HeaderLines::Undecided;
      return requestLine ? HeaderLines::LongRequestLine : HeaderLines::TooLong;
    }
    std::string_view line = bytes.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (requestLine) {
      requestLine = false;
      continue;
    }
    if (line.empty()) return HeaderLines::Sound;
    if (blank(line.front())) return HeaderLines::Folded;
    const size_t colon = line.find(':');
    if (colon != std::string_view::npos && namesContentLength(line.substr(0, colon)) &&
        !digitsAlone(line.substr(colon + 1)))
      return HeaderLines::BadLength;
  }
}

}  // namespace httpdoor
