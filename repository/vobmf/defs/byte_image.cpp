#include "vobmf/byte_image.h"

namespace {

int hexValue(char16_t unit) {
  if (unit >= u'0' && unit <= u'9') return unit - u'0';
  if (unit >= u'a' && unit <= u'f') return unit - u'a' + 10;
  if (unit >= u'A' && unit <= u'F') return unit - u'A' + 10;
  return -1;
}

constexpr size_t kEscapeLength = 4;

}  // namespace

std::optional<std::string> vobByteImage(std::u16string_view text) {
  if (text.empty() || text.size() % kEscapeLength != 0) return std::nullopt;
  std::string bytes;
  bytes.reserve(text.size() / kEscapeLength);
  for (size_t at = 0; at < text.size(); at += kEscapeLength) {
    if (text[at] != u'\\' || text[at + 1] != u'h') return std::nullopt;
    const int high = hexValue(text[at + 2]);
    const int low = hexValue(text[at + 3]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes.push_back(static_cast<char>(high * 16 + low));
  }
  return bytes;
}
