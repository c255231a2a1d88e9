/*
 * Cuts names to a bounded length without trailing blanks, splits route names at '@' and finds the
 * DN in a directory item. Both name copiers share one length rule. The splitters and the DN reader
 * return views, so the caller's text or item must outlive the result.
 */
#include "directory/lookup_text.h"

#include <cstring>

#include "directory/directory_item.h"

namespace pyl {

namespace {
size_t trimmedLength(const char* text, size_t max) {
  if (!text) return 0;
  size_t length = strnlen(text, max);
  while (length && text[length - 1] == ' ') --length;
  return length;
}
}  // namespace

std::string trimmedName(const char* text, size_t max) {
  return text ? std::string(text, trimmedLength(text, max)) : std::string();
}

void copyTrimmedName(char* to, size_t size, const char* text) {
  // One byte is kept for the terminator, so size must be at least 1: with 0 the subtraction would
  // wrap.
  const size_t length = trimmedLength(text, size - 1);
  if (length) std::memcpy(to, text, length);
  to[length] = '\0';
}

std::string_view afterSecondAt(std::string_view name) {
  size_t first = name.find('@');
  if (first == std::string_view::npos) return {};
  size_t second = name.find('@', first + 1);
  if (second == std::string_view::npos) return {};
  // "A@B@C@D" gives "C@D" here and "C" from thirdField.
  return name.substr(second + 1);
}

std::string_view thirdField(std::string_view name) {
  std::string_view rest = afterSecondAt(name);
  return rest.substr(0, rest.find('@'));
}

std::string_view itemDn(const PYLBUFFER* item) {
  if (!item || !item->pBuffer) return {};
  const char* dn = diritem::dn({static_cast<uint8_t*>(item->pBuffer), item->BufLen});
  return dn ? std::string_view(dn) : std::string_view();
}

}  // namespace pyl
