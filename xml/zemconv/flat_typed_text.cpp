// The texts of schema-typed elements that the flat reader takes: a subset
// of each type's lexical forms on which the typed road and the record's
// steps agree; anything else goes the DOM road, which reports it.
#include <cstdint>
#include <string_view>

#include "flat_xml_reader.h"

namespace {

template <typename Unit>
bool isDigit(Unit unit) {
  return unit >= '0' && unit <= '9';
}

// Digits from `at`; their count.
template <typename Unit>
size_t digitsFrom(std::basic_string_view<Unit> text, size_t at) {
  size_t end = at;
  while (end < text.size() && isDigit(text[end])) ++end;
  return end - at;
}

template <typename Unit>
bool plainInt(std::basic_string_view<Unit> text) {
  const size_t sign = !text.empty() && text[0] == '-' ? 1 : 0;
  const size_t digits = digitsFrom(text, sign);
  if (digits == 0 || digits > 10 || sign + digits != text.size()) return false;
  int64_t value = 0;
  for (size_t i = sign; i < text.size(); ++i) value = value * 10 + (text[i] - '0');
  return sign ? value <= int64_t{INT32_MAX} + 1 : value <= INT32_MAX;
}

template <typename Unit>
bool plainDecimal(std::basic_string_view<Unit> text) {
  const size_t sign = !text.empty() && text[0] == '-' ? 1 : 0;
  const size_t whole = digitsFrom(text, sign);
  if (whole == 0) return false;
  size_t at = sign + whole;
  if (at == text.size()) return true;
  if (text[at] != '.') return false;
  const size_t fraction = digitsFrom(text, at + 1);
  return fraction != 0 && at + 1 + fraction == text.size();
}

template <typename Unit>
bool typedText(ZemTypedText type, std::basic_string_view<Unit> text) {
  if (!text.empty() && (zemFlatXmlWhite(text.front()) || zemFlatXmlWhite(text.back())))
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

}  // namespace

bool zemFlatTypedText(ZemTypedText type, std::u16string_view text) { return typedText(type, text); }

bool zemFlatTypedText(ZemTypedText type, std::string_view text) { return typedText(type, text); }
