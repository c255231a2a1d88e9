// Reading DNs by RFC 4514: RDN boundaries, values and comparison keys.
#include <algorithm>
#include <cctype>
#include <vector>

#include "ldapcore/dn.h"
#include "oslayer/ascii_text.h"

namespace ldapcore {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\n'; }
bool isHex(char c) { return osl::isAsciiXdigit(static_cast<unsigned char>(c)) != 0; }
char lower(char c) { return static_cast<char>(osl::asciiLower(static_cast<unsigned char>(c))); }

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  return osl::asciiLower(static_cast<unsigned char>(c)) - 'a' + 10;
}

// The end of the component that starts at from: the position of the first
// separator among stops outside escapes and quoted values, or the length. A
// double quote opens a quoted value only where the value begins.
std::size_t componentEnd(std::string_view dn, std::size_t from, std::string_view stops) {
  bool inValue = false, atValueStart = false, quoted = false;
  for (std::size_t i = from; i < dn.size(); ++i) {
    const char c = dn[i];
    if (c == '\\') {
      ++i;
      atValueStart = false;
      continue;
    }
    if (quoted) {
      quoted = c != '"';
      continue;
    }
    if (atValueStart) {
      if (isBlank(c)) continue;
      atValueStart = false;
      if (c == '"') {
        quoted = true;
        continue;
      }
    }
    if (stops.find(c) != std::string_view::npos) return i;
    if (c == ',' || c == ';' || c == '+') {
      inValue = false;
    } else if (c == '=' && !inValue) {
      inValue = atValueStart = true;
    }
  }
  return dn.size();
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// One value in the key's form: blanks insignificant as in RFC 4518 (none
// at either end, a run inside counting as one), every byte in lower case,
// RFC 4514's specials and a leading '#' escaped.
void appendKeyValue(std::string& key, std::string_view raw) {
  while (!raw.empty() && raw.front() == ' ') raw.remove_prefix(1);
  while (!raw.empty() && raw.back() == ' ') raw.remove_suffix(1);
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const char c = lower(raw[i]);
    if (c == ' ' && raw[i - 1] == ' ') continue;
    // Control bytes stay as hex escapes: the reading of a DN drops or ends
    // at some of them, and a store may use one as a separator of its own.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      static const char kHex[] = "0123456789abcdef";
      key += '\\';
      key += kHex[(c >> 4) & 0xf];
      key += kHex[c & 0xf];
      continue;
    }
    if ((c == '#' && i == 0) || std::string_view(",+\"\\<>;=").find(c) != std::string_view::npos)
      key.push_back('\\');
    key.push_back(c);
  }
}

std::string avaKey(std::string_view ava) {
  std::string_view type, value;
  std::string key;
  if (!splitAva(ava, type, value)) {
    // Not an AVA: the text itself stands for it.
    appendKeyValue(key, unescapeValue(ava));
    return key;
  }
  for (const char c : type) key.push_back(lower(c));
  key.push_back('=');
  appendKeyValue(key, unescapeValue(value));
  return key;
}

}  // namespace

std::size_t firstRdnEnd(std::string_view dn) { return componentEnd(dn, 0, ",;"); }

std::string_view parentOf(std::string_view dn) {
  const std::size_t end = firstRdnEnd(dn);
  return end < dn.size() ? dn.substr(end + 1) : std::string_view();
}

std::string_view firstAva(std::string_view rdn) { return rdn.substr(0, componentEnd(rdn, 0, "+")); }

bool splitAva(std::string_view rdn, std::string_view& type, std::string_view& value) {
  const std::size_t equals = rdn.find('=');
  if (equals == std::string_view::npos) return false;
  type = trimmed(rdn.substr(0, equals));
  value = rdn.substr(equals + 1);
  return true;
}

std::string unescapeValue(std::string_view value) {
  std::string raw;
  raw.reserve(value.size());
  std::size_t i = 0;
  while (i < value.size() && isBlank(value[i])) ++i;
  // A quoted value is what stands between its quotes.
  const bool quoted = i < value.size() && value[i] == '"';
  if (quoted) ++i;
  std::size_t kept = 0;  // raw's length up to its last significant byte
  for (; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '\\' && i + 1 < value.size()) {
      if (i + 2 < value.size() && isHex(value[i + 1]) && isHex(value[i + 2])) {
        raw.push_back(static_cast<char>(hexValue(value[i + 1]) * 16 + hexValue(value[i + 2])));
        i += 2;
      } else {
        raw.push_back(value[++i]);
      }
      kept = raw.size();
    } else if (quoted && c == '"') {
      break;
    } else {
      raw.push_back(c);
      // Unescaped blanks at the end do not count, unless quoted.
      if (quoted || !isBlank(c)) kept = raw.size();
    }
  }
  raw.resize(kept);
  return raw;
}

std::string dnKey(std::string_view dn) {
  std::string key;
  key.reserve(dn.size());
  std::vector<std::string> avas;
  std::size_t start = 0;
  while (start <= dn.size()) {
    const std::size_t rdnEnd = componentEnd(dn, start, ",;");
    const std::string_view rdn = dn.substr(start, rdnEnd - start);
    avas.clear();
    for (std::size_t avaStart = 0; avaStart <= rdn.size();) {
      const std::size_t avaEnd = componentEnd(rdn, avaStart, "+");
      avas.push_back(avaKey(rdn.substr(avaStart, avaEnd - avaStart)));
      avaStart = avaEnd + 1;
    }
    std::sort(avas.begin(), avas.end());
    if (start > 0) key.push_back(',');
    for (std::size_t i = 0; i < avas.size(); ++i) {
      if (i > 0) key.push_back('+');
      key += avas[i];
    }
    start = rdnEnd + 1;
  }
  return key;
}

std::string escapeDnValue(std::string_view value) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    const auto c = static_cast<unsigned char>(value[i]);
    const bool edgeSpace = c == ' ' && (i == 0 || i + 1 == value.size());
    if (c < 0x20 || c == 0x7f) {
      out += '\\';
      out += kHex[c >> 4];
      out += kHex[c & 0xf];
    } else if (edgeSpace || (c == '#' && i == 0) ||
               std::string_view("\"+,;<>\\=").find(static_cast<char>(c)) !=
                   std::string_view::npos) {
      out += '\\';
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace ldapcore
