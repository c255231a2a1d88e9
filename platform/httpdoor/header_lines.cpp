#include "httpdoor/header_lines.h"

#include <strings.h>

#include "httpdoor/first_line.h"

namespace httpdoor {
namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view value) {
  while (!value.empty() && blank(value.front())) value.remove_prefix(1);
  while (!value.empty() && blank(value.back())) value.remove_suffix(1);
  return value;
}

bool sameWord(std::string_view text, std::string_view word) {
  return text.size() == word.size() && strncasecmp(text.data(), word.data(), word.size()) == 0;
}

// The value between optional white space is digits alone.
bool digitsAlone(std::string_view value) {
  value = trimmed(value);
  if (value.empty()) return false;
  for (const char c : value)
    if (c < '0' || c > '9') return false;
  return true;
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
    // A proxy may end a line at a bare CR, or a NUL, that the listener keeps
    // inside it.
    if (line.find_first_of(std::string_view("\r\0", 2)) != std::string_view::npos)
      return HeaderLines::BadCharacter;
    if (requestLine) {
      requestLine = false;
      continue;
    }
    if (line.empty()) return HeaderLines::Sound;
    if (blank(line.front())) return HeaderLines::Folded;
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view name = line.substr(0, colon);
    const std::string_view value = line.substr(colon + 1);
    if (sameWord(name, "Content-Length") && !digitsAlone(value)) return HeaderLines::BadLength;
    // The listener reads chunks alone; it leaves any other coding unanswered.
    if (sameWord(name, "Transfer-Encoding") && !sameWord(trimmed(value), "chunked"))
      return HeaderLines::OtherCoding;
  }
}

}  // namespace httpdoor
