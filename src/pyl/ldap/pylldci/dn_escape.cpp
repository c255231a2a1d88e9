// RFC 4514 and RFC 4515 escaping.
#include "pylldci/pyl_dn_escape.h"

#include <cctype>
#include <cstdio>

namespace {

// Escapes and unescapes text for names and filters, working byte by byte. Distinguished name
// values get a backslash before special characters and a hex pair for control characters, while
// directory filters use hex pairs throughout and file filters a plain backslash. The reverse path,
// pylFirstRdnValue, accepts both the hex and the plain form.
void appendHex(std::string& out, unsigned char c) {
  char hex[4];
  std::snprintf(hex, sizeof hex, "\\%02x", c);
  out += hex;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

}  // namespace

std::string pylEscapeDnValue(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    auto c = static_cast<unsigned char>(value[i]);
    bool edgeSpace = c == ' ' && (i == 0 || i + 1 == value.size());
    bool leadingHash = c == '#' && i == 0;
    if (c < 0x20 || c == 0x7f) {
      appendHex(out, c);
    } else if (edgeSpace || leadingHash || c == '"' || c == '+' || c == ',' || c == ';' ||
               c == '<' || c == '>' || c == '\\' || c == '=') {
      out += '\\';
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string pylFirstRdnValue(std::string_view dn, std::string_view type) {
  if (dn.size() <= type.size() || dn.substr(0, type.size()) != type || dn[type.size()] != '=')
    return {};
  std::string value;
  for (size_t i = type.size() + 1; i < dn.size(); ++i) {
    char c = dn[i];
    if (c == ',' || c == '+') break;
    // A backslash that is the last character has nothing to escape and is kept as it is.
    if (c != '\\' || i + 1 >= dn.size()) {
      value += c;
      continue;
    }
    int high = hexDigit(dn[i + 1]);
    int low = i + 2 < dn.size() ? hexDigit(dn[i + 2]) : -1;
    // For \2c the digits are 2 and 12, giving 2 * 16 + 12 = 44, a comma. The index moves to the
    // second digit and the loop's own step leaves it.
    if (high >= 0 && low >= 0) {
      value += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      value += dn[++i];
    }
  }
  return value;
}

std::string pylEscapeFilterValue(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    if (c == '*' || c == '(' || c == ')' || c == '\\' || c == '\0')
      appendHex(out, static_cast<unsigned char>(c));
    else
      out += c;
  }
  return out;
}

std::string pylEscapeFileFilterValue(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    if (c == '*' || c == '?' || c == '\\' || c == ')') out += '\\';
    out += c;
  }
  return out;
}
