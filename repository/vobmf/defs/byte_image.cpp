/*
 * Decodes text built solely from four-unit escapes (backslash, `h`, two hexadecimal digits) into
 * bytes, so `\h4A` gives 0x4A, and returns nullopt for empty text or any piece that breaks the
 * pattern.
 */
#include "vobmf/byte_image.h"

#include "digit_value.h"

namespace {

constexpr size_t kEscapeLength = 4;

}  // namespace

std::optional<std::string> vobByteImage(std::u16string_view text) {
  if (text.empty() || text.size() % kEscapeLength != 0) return std::nullopt;
  std::string bytes;
  bytes.reserve(text.size() / kEscapeLength);
  for (size_t at = 0; at < text.size(); at += kEscapeLength) {
    if (text[at] != u'\\' || text[at + 1] != u'h') return std::nullopt;
    const int high = vobHexDigitValue(text[at + 2]);
    const int low = vobHexDigitValue(text[at + 3]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes.push_back(static_cast<char>(high * 16 + low));
  }
  return bytes;
}
