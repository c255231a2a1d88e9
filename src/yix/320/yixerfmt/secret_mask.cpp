#include "secret_mask.h"

#include <cctype>
#include "oslayer/ascii_text.h"

namespace yixerf {
namespace {

constexpr std::string_view kSecretNames[] = {"password", "passwd", "pwd", "secret"};

bool endsValue(char c) {
  return osl::isAsciiSpace(static_cast<unsigned char>(c)) || c == ';' || c == ',' || c == '&' ||
         c == ')';
}

bool namedAt(std::string_view text, std::size_t at, std::string_view name) {
  if (text.size() - at < name.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (osl::asciiLower(static_cast<unsigned char>(text[at + i])) != name[i]) return false;
  return true;
}

// Where the value after a secret's name at "at" begins, or npos.
std::size_t valueAfterName(std::string_view text, std::size_t at) {
  for (std::string_view name : kSecretNames) {
    if (!namedAt(text, at, name)) continue;
    std::size_t i = at + name.size();
    while (i < text.size() && text[i] == ' ') ++i;
    if (i < text.size() && (text[i] == '=' || text[i] == ':')) {
      ++i;
      while (i < text.size() && text[i] == ' ') ++i;
      return i;
    }
  }
  return std::string_view::npos;
}

}  // namespace

std::string maskSecrets(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t value = valueAfterName(text, i);
    if (value == std::string_view::npos) {
      out += text[i++];
      continue;
    }
    out.append(text.substr(i, value - i));
    std::size_t end = value;
    while (end < text.size() && !endsValue(text[end])) ++end;
    if (end > value) out += kMaskedValue;
    i = end;
  }
  return out;
}

}  // namespace yixerf
