// RFC 4514 and RFC 4515 escaping.
#include "pylldci/entry_model/pyl_dn_escape.h"

#include <algorithm>
#include <cctype>

#include "ldapcore/dn.h"
#include "ldapcore/filter_value.h"
#include "oslayer/ascii_text.h"

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(osl::asciiLower(static_cast<unsigned char>(c)));
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

}  // namespace

std::string pylEscapeDnValue(std::string_view value) { return ldapcore::escapeDnValue(value); }

namespace {

// Unescapes \XX and \c; in the RFC 4514 form also drops quotes and the
// unescaped blanks around the value.
std::string unescape(std::string_view raw, bool rfc4514Form) {
  if (rfc4514Form)
    while (!raw.empty() && raw.front() == ' ') raw.remove_prefix(1);
  std::string value;
  size_t significant = 0;
  bool quoted = false;
  for (size_t i = 0; i < raw.size(); ++i) {
    char c = raw[i];
    if (c == '"' && rfc4514Form) {
      quoted = !quoted;
      significant = value.size();
      continue;
    }
    if (c == '\\' && i + 1 < raw.size()) {
      int high = hexDigit(raw[i + 1]);
      int low = i + 2 < raw.size() ? hexDigit(raw[i + 2]) : -1;
      if (high >= 0 && low >= 0) {
        value += static_cast<char>(high * 16 + low);
        i += 2;
      } else {
        value += raw[++i];
      }
      significant = value.size();
      continue;
    }
    value += c;
    if (c != ' ' || quoted || !rfc4514Form) significant = value.size();
  }
  value.resize(significant);
  return value;
}

}  // namespace

std::string pylFirstRdnValue(std::string_view dn, std::string_view type) {
  if (dn.size() <= type.size() || dn.substr(0, type.size()) != type || dn[type.size()] != '=')
    return {};
  size_t start = type.size() + 1;
  size_t end = start;
  for (; end < dn.size() && dn[end] != ',' && dn[end] != '+'; ++end)
    if (dn[end] == '\\') ++end;
  return unescape(dn.substr(start, std::min(end, dn.size()) - start), false);
}

std::string pylUnescapeDnValue(std::string_view raw) { return unescape(raw, true); }

std::string pylEscapeFilterValue(std::string_view value) {
  return ldapcore::escapeAssertionValue(value);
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
