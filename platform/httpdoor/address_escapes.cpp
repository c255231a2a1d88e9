/*
 * Scans the address from left to right and returns at the first bad escape.
 */
#include "httpdoor/address_escapes.h"

namespace httpdoor {
namespace {

bool hexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

std::string badEscape(std::string_view target) {
  for (size_t at = target.find('%'); at != std::string_view::npos; at = target.find('%', at + 1)) {
    // substr stops at the end of target, so a trailing "%4" gives two bytes and fails the size
    // test.
    const std::string_view escape = target.substr(at, 3);
    if (escape.size() < 3 || !hexDigit(escape[1]) || !hexDigit(escape[2]))
      return std::string(escape);
    if (escape[1] == '0' && escape[2] == '0') return std::string(escape);
    at += 2;
  }
  return {};
}

}  // namespace httpdoor
