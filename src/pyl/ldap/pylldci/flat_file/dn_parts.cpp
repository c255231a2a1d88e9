// Splitting DNs into RDNs and their values by RFC 4514 rules.
#include <cctype>

#include "pylldci/flat_file/pyl_dn_parts.h"
#include "pylldci/entry_model/pyl_dn_escape.h"

namespace {

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Walks one DN: calls separator(position, c) at every ',' or '+' that ends
// a value (outside quotes, not escaped).
template <class Separator>
void forEachSeparator(std::string_view dn, Separator separator) {
  bool quoted = false;
  bool inValue = false;
  for (size_t i = 0; i < dn.size(); ++i) {
    char c = dn[i];
    if (c == '\\') {
      ++i;
      continue;
    }
    if (!inValue) {
      if (c == '=') inValue = true;
      continue;
    }
    if (c == '"') {
      quoted = !quoted;
      continue;
    }
    if (quoted) continue;
    if (c == ',' || c == '+') {
      inValue = false;
      if (!separator(i, c)) return;
    }
  }
}

// Whether the character at i follows an odd number of backslashes.
bool isEscaped(std::string_view text, size_t i) {
  size_t backslashes = 0;
  while (i > backslashes && text[i - backslashes - 1] == '\\') ++backslashes;
  return backslashes % 2 == 1;
}

// Drops blanks around a pair; an escaped trailing blank is part of the value.
void trimBlanks(std::string_view& text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ' && !isEscaped(text, text.size() - 1))
    text.remove_suffix(1);
}

std::string normalAva(std::string_view ava) {
  size_t equals = ava.find('=');
  if (equals == std::string_view::npos) {
    std::string whole(ava);
    for (char& c : whole) c = lower(c);
    return whole;
  }
  std::string_view type = ava.substr(0, equals);
  trimBlanks(type);
  std::string out;
  for (char c : type) out += lower(c);
  out += '=';
  std::string value = pylUnescapeDnValue(ava.substr(equals + 1));
  for (char& c : value) c = lower(c);
  return out + pylEscapeDnValue(value);
}

}  // namespace

std::string pylParentDn(std::string_view dn) {
  std::string parent;
  forEachSeparator(dn, [&](size_t at, char c) {
    if (c != ',') return true;
    parent = std::string(dn.substr(at + 1));
    return false;
  });
  return parent;
}

std::string pylNormalizeDn(std::string_view dn) {
  std::string out;
  size_t start = 0;
  auto addAva = [&](size_t end, char separator) {
    std::string_view ava = dn.substr(start, end - start);
    trimBlanks(ava);
    out += normalAva(ava);
    if (separator) out += separator;
    start = end + 1;
    return true;
  };
  forEachSeparator(dn, addAva);
  addAva(dn.size(), '\0');
  return out;
}
