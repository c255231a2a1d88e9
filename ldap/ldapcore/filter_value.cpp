// RFC 4515 assertion values: hex escapes decoded for the word matcher, and
// values escaped for a filter.
#include "ldapcore/filter_value.h"

#include <cctype>
#include <cstdio>
#include "oslayer/ascii_text.h"

namespace ldapcore {

namespace {

bool isHex(char c) { return osl::isAsciiXdigit(static_cast<unsigned char>(c)) != 0; }

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  return osl::asciiLower(static_cast<unsigned char>(c)) - 'a' + 10;
}

}  // namespace

std::string assertionPattern(std::string_view written, bool& holdsNul) {
  std::string pattern;
  pattern.reserve(written.size());
  for (std::size_t i = 0; i < written.size(); ++i) {
    if (written[i] == '\\' && i + 2 < written.size() && isHex(written[i + 1]) &&
        isHex(written[i + 2])) {
      const char byte = static_cast<char>(hexValue(written[i + 1]) * 16 + hexValue(written[i + 2]));
      i += 2;
      if (byte == '\0') {
        holdsNul = true;
        continue;
      }
      if (byte == '*' || byte == '?' || byte == '\\') pattern.push_back('\\');
      pattern.push_back(byte);
    } else if (written[i] == '\\' && i + 1 < written.size()) {
      pattern.push_back(written[i]);
      pattern.push_back(written[++i]);
    } else {
      pattern.push_back(written[i]);
    }
  }
  return pattern;
}

std::string escapeAssertionValue(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (const char c : value) {
    if (c == '*' || c == '(' || c == ')' || c == '\\' || c == '\0') {
      char hex[4];
      std::snprintf(hex, sizeof hex, "\\%02x", static_cast<unsigned char>(c));
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace ldapcore
