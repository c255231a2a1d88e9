#include "inflight/tags.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include "oslayer/ascii_text.h"

namespace hoz {
namespace {

constexpr std::string_view kCloseTheme = "CLOSETHEME";

// Every event's tag is read several times: a plain run of up to nine digits
// is read here, anything else (signs, spaces, overflow) as strtoul reads it.
uint32_t decimal(std::string_view text) {
  if (text.size() <= 9) {
    uint32_t value = 0;
    size_t at = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
      value = value * 10 + static_cast<uint32_t>(text[at] - '0');
    if (at == text.size()) return value;
  }
  return static_cast<uint32_t>(std::strtoul(std::string(text).c_str(), nullptr, 10));
}

// The text as a C string reads it: up to its first NUL.
std::string_view upToNul(std::string_view text) { return text.substr(0, text.find('\0')); }

}  // namespace

uint32_t TagFirstNumberOf(const char* tag, size_t size) {
  const size_t length = strnlen(tag, size);
  const void* dot = std::memchr(tag, '.', length);
  if (!dot) return 0;
  return decimal(std::string_view(tag, static_cast<size_t>(static_cast<const char*>(dot) - tag)));
}

uint32_t TagFirstNumber(char* tag, size_t size) {
  if (!std::memchr(tag, '.', strnlen(tag, size))) {
    std::snprintf(tag, size, "%s", "0.1");
    return 0;
  }
  return TagFirstNumberOf(tag, size);
}

uint32_t TagLastNumber(std::string_view text) {
  if (text.size() < 2) return 0;
  const size_t dot = text.rfind('.');
  const std::string_view last =
      upToNul(dot == std::string_view::npos ? text : text.substr(dot + 1));
  if (last.size() == kCloseTheme.size() &&
      osl::asciiCaseCompareN(last.data(), kCloseTheme.data(), kCloseTheme.size()) == 0)
    return kCloseThemeNumber;
  return decimal(last);
}

std::string_view BranchName(std::string_view tag) {
  const size_t dot = tag.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return {};
  return tag.substr(0, dot);
}

std::string_view LevelPrefix(std::string_view name, int level) {
  int dots = 0;
  for (size_t i = 0; i < name.size(); ++i)
    if (name[i] == '.' && ++dots == 2 * level + 1) return name.substr(0, i);
  return name;
}

int TagForksBefore(std::string_view branch, std::string_view tag) {
  if (branch.find('.') == std::string_view::npos) return 0;
  return TagLastNumber(BranchName(branch)) < TagLastNumber(tag) ? 1 : 0;
}

}  // namespace hoz
