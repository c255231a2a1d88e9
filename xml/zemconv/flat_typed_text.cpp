// The texts of schema-typed elements that the flat reader takes: a subset
// of each type's lexical forms on which the typed road and the record's
// steps agree; anything else goes the DOM road, which reports it.
#include <cstdint>
#include <string_view>

#include "flat_xml_reader.h"
#include "vobdom/dom_helpers.h"

namespace {

bool isDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

// Digits from `at`; their count.
size_t digitsFrom(std::u16string_view text, size_t at) {
  size_t end = at;
  while (end < text.size() && isDigit(text[end])) ++end;
  return end - at;
}

bool plainInt(std::u16string_view text) {
  const size_t sign = !text.empty() && text[0] == u'-' ? 1 : 0;
  const size_t digits = digitsFrom(text, sign);
  if (digits == 0 || digits > 10 || sign + digits != text.size()) return false;
  int64_t value = 0;
  for (size_t i = sign; i < text.size(); ++i) value = value * 10 + (text[i] - u'0');
  return sign ? value <= int64_t{INT32_MAX} + 1 : value <= INT32_MAX;
}

bool plainDecimal(std::u16string_view text) {
  const size_t sign = !text.empty() && text[0] == u'-' ? 1 : 0;
  const size_t whole = digitsFrom(text, sign);
  if (whole == 0) return false;
  size_t at = sign + whole;
  if (at == text.size()) return true;
  if (text[at] != u'.') return false;
  const size_t fraction = digitsFrom(text, at + 1);
  return fraction != 0 && at + 1 + fraction == text.size();
}

}  // namespace

bool zemFlatTypedText(ZemTypedText type, std::u16string_view text) {
  if (!text.empty() && (vobIsWhiteSpace(text.front()) || vobIsWhiteSpace(text.back())))
    return false;
  switch (type) {
    case ZemTypedText::INT:
      return plainInt(text);
    case ZemTypedText::DECIMAL:
      return plainDecimal(text);
    case ZemTypedText::STRING:
    case ZemTypedText::DATE:
      return true;
  }
  return false;
}
