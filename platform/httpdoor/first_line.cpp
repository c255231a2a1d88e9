#include "httpdoor/first_line.h"

#include <cstring>

namespace httpdoor {
namespace {

// A token's characters (RFC 9110 section 5.6.2).
bool tokenCharacter(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return c != '\0' && std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
}

}  // namespace

FirstLine judgeFirstLine(std::string_view bytes) {
  bytes = bytes.substr(0, kFirstLineLook);
  size_t at = 0;
  // Empty lines before the request line are passed over, as the listener does.
  while (at < bytes.size() && (bytes[at] == '\r' || bytes[at] == '\n')) ++at;
  const size_t method = at;
  while (at < bytes.size() && tokenCharacter(bytes[at])) ++at;
  if (at == bytes.size())
    return bytes.size() < kFirstLineLook ? FirstLine::Undecided : FirstLine::Garbage;
  return bytes[at] == ' ' && at > method ? FirstLine::Request : FirstLine::Garbage;
}

}  // namespace httpdoor
