#include "inflight/tags.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace hoz {
namespace {

uint32_t decimal(const char* text) {
  return static_cast<uint32_t>(std::strtoul(text, nullptr, 10));
}

}  // namespace

uint32_t TagFirstNumber(char* tag, size_t size) {
  const size_t length = strnlen(tag, size);
  const void* dot = std::memchr(tag, '.', length);
  if (!dot) {
    std::snprintf(tag, size, "%s", "0.1");
    return 0;
  }
  // Every event's tag is read here: a short prefix is parsed from the stack.
  const size_t prefix = static_cast<size_t>(static_cast<const char*>(dot) - tag);
  char number[32];
  if (prefix >= sizeof number) return decimal(std::string(tag, prefix).c_str());
  std::memcpy(number, tag, prefix);
  number[prefix] = 0;
  return decimal(number);
}

uint32_t TagLastNumber(const std::string& text) {
  if (text.size() < 2) return 0;
  const size_t dot = text.rfind('.');
  const std::string last = dot == std::string::npos ? text : text.substr(dot + 1);
  if (strcasecmp(last.c_str(), "CLOSETHEME") == 0) return kCloseThemeNumber;
  return decimal(last.c_str());
}

std::string BranchName(const std::string& tag) {
  const size_t dot = tag.rfind('.');
  if (dot == std::string::npos || dot == 0) return "";
  return tag.substr(0, dot);
}

std::string LevelPrefix(const std::string& name, int level) {
  int dots = 0;
  for (size_t i = 0; i < name.size(); ++i)
    if (name[i] == '.' && ++dots == 2 * level + 1) return name.substr(0, i);
  return name;
}

int TagForksBefore(const std::string& branch, const std::string& tag) {
  if (branch.find('.') == std::string::npos) return 0;
  return TagLastNumber(BranchName(branch)) < TagLastNumber(tag) ? 1 : 0;
}

}  // namespace hoz
