// Measuring, trimming, case mapping and writing UTF-16 text.
#include <cstdio>

#include "cwo/nls1.h"
#include "vobutil/text_conversion.h"
#include "vobutil/uni_string.h"

namespace {

template <typename Predicate>
std::u16string trim(const std::u16string& text, Predicate isPad) {
  size_t first = 0;
  while (first < text.size() && isPad(text[first])) ++first;
  // A text of pads only, or an empty one, must leave here: the backward loop has no lower bound
  // and needs a unit that is not a pad to stop at.
  if (first == text.size()) return {};
  size_t last = text.size() - 1;
  while (isPad(text[last])) --last;
  return text.substr(first, last - first + 1);
}

// The output has room for exactly as many units as the input, and the returned count sets the
// final length; a count of 0 or less gives an empty text.
std::u16string mapCase(const std::u16string& text, uint32_t option) {
  std::u16string out(text.size(), u'\0');
  const int32_t units =
      GCMapStringU(NLS1_PrivateFunction_GetProcessLocale(), option, text.data(),
                   static_cast<int32_t>(text.size()), out.data(), static_cast<int32_t>(out.size()));
  out.resize(units > 0 ? static_cast<size_t>(units) : 0);
  return out;
}

}  // namespace

uint32_t vobStrlen(const char16_t* text) {
  return text ? static_cast<uint32_t>(std::char_traits<char16_t>::length(text)) : 0;
}

bool vobIsWhiteSpace(char16_t unit) {
  return unit == u' ' || unit == u'\t' || unit == u'\n' || unit == u'\r';
}

std::u16string vobTrimSpaces(const std::u16string& text) {
  return trim(text, [](char16_t unit) { return unit == u' '; });
}

std::u16string vobTrimWhiteSpaces(const std::u16string& text) {
  return trim(text, vobIsWhiteSpace);
}

std::u16string vobToUpper(const std::u16string& text) { return mapCase(text, GC_MAP_UPPERCASE); }
std::u16string vobToLower(const std::u16string& text) { return mapCase(text, GC_MAP_LOWERCASE); }

// Length 0 means up to the terminator, not an empty text. A positive length copies that many
// units, inner zeros included, unless the first unit is zero.
std::u16string vobToUString(const char16_t* text, int32_t length) {
  if (!text || text[0] == u'\0' || length < 0) return {};
  if (length == 0) return std::u16string(text);
  return std::u16string(text, static_cast<size_t>(length));
}

std::u16string vobToUString(int32_t number) {
  // The longest value, -2147483648, needs 11 characters and a terminator.
  char digits[16];
  std::snprintf(digits, sizeof digits, "%ld", static_cast<long>(number));
  return vobToUnicode(digits, VOB_NUL_TERMINATED, false);
}

std::ostream& operator<<(std::ostream& os, const std::u16string& text) {
  // Without raise, text that cannot be converted is written as nothing instead of throwing.
  const std::string mbcs = vobToMbcs(text.c_str(), VOB_NUL_TERMINATED, false);
  return os << mbcs;
}

std::ostream& operator<<(std::ostream& os, const VobUniString& text) {
  // toString() converts with raise set, so unlike the operator above this one can throw. The
  // output still ends at the first zero byte.
  const std::string mbcs = text.toString();
  return os << mbcs.c_str();
}
