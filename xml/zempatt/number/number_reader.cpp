// Reading a number text through the pattern into canonical number text.
#include <algorithm>

#include "message_text.h"
#include "vobutil/insert.h"
#include "zempatt/number_converter.h"

namespace {

using N = VobNumberDefScope;

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

int32_t count(std::u16string_view text, std::u16string_view of) {
  return static_cast<int32_t>(std::count_if(text.begin(), text.end(), [&](char16_t c) {
    return of.find(c) != std::u16string_view::npos;
  }));
}

// The length test comes first so that prefix and suffix cannot claim the same characters: a lone
// "-" does not match a part with "-" on both sides.
bool matches(const ZemNumberPattern& pattern, const ZemNumberSubpattern& sub,
             std::u16string_view text) {
  const std::u16string_view prefix = pattern.view(sub.prefix);
  const std::u16string_view suffix = pattern.view(sub.suffix);
  return prefix.size() + suffix.size() <= text.size() && text.substr(0, prefix.size()) == prefix &&
         text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

// Picks the part by prefix and suffix, then walks the characters between them. number is cleared
// once a part is found and may hold a partial result after a later refusal, so callers must go by
// rc.
void ZemNumberConverter::parseText(VobRc& rc, std::u16string_view text,
                                   std::u16string& number) const {
  const auto fail = [&](const std::string& message) { rc.setRc(-1, message); };
  const auto notMatching = [&] {
    fail(VobInsert::subst("Number '%s' does not correspond to the specified pattern: '%s'.",
                          VobTextInsert(zemMessageText(text)),
                          VobTextInsert(zemMessageText(pattern_.toText()))));
  };
  if (text.empty()) return fail("Invalid number(empty). ");
  const ZemNumberSubpattern& positive = pattern_.positive;
  const ZemNumberSubpattern& negative = pattern_.negative;
  // The part with the longer prefix or suffix is tried first.
  const bool positiveFirst = negative.prefix.length() <= positive.prefix.length() &&
                             negative.suffix.length() <= positive.suffix.length();
  const ZemNumberSubpattern* order[] = {positiveFirst ? &positive : &negative,
                                        positiveFirst ? &negative : &positive};
  const ZemNumberSubpattern* sub = nullptr;
  for (const ZemNumberSubpattern* candidate : order)
    if (!sub && matches(pattern_, *candidate, text)) sub = candidate;
  if (!sub) return notMatching();
  const std::u16string_view middle =
      text.substr(static_cast<size_t>(sub->prefix.length()),
                  text.size() - static_cast<size_t>(sub->prefix.length() + sub->suffix.length()));
  if (middle.empty()) return notMatching();

  const std::u16string_view integerSymbols = pattern_.view(sub->integer);
  const std::u16string_view fractionSymbols = pattern_.view(sub->fraction);
  // These count digits only, unlike minIntegerChars and minFractionChars, which include
  // separators.
  const int32_t minInteger = count(integerSymbols, u"0");
  const int32_t minFraction = count(fractionSymbols, u"0");
  const int32_t maxFraction = count(fractionSymbols, u"0#");
  const int32_t presentation = def_.textPresentation().value();
  const bool implicit = presentation == N::DECIMAL_IMPLICIT;
  // The implied point is measured from the right end: with two fraction places "12345" splits at 3
  // into 123.45, "45" splits at 0 into 0.45, and "5" is too short and refused.
  const int64_t implicitAt = static_cast<int64_t>(middle.size()) - minFraction;
  if (implicit && implicitAt < 0) return notMatching();
  // Separators are accepted only if the chosen part has a ',' itself. They are then dropped
  // wherever they stand; their positions are not compared with the pattern's groups.
  const bool grouped = pattern_.view(sub->part).find(u',') != std::u16string_view::npos;

  number.clear();
  if (sub == &negative) number += u'-';
  int32_t integerDigits = 0;
  int32_t fractionDigits = 0;
  bool inFraction = false;
  for (size_t i = 0; i < middle.size(); ++i) {
    if (implicit && static_cast<int64_t>(i) == implicitAt) {
      number += u'.';
      inFraction = true;
    }
    const char16_t c = middle[i];
    if (isDigit(c)) {
      number += c;
      // Tested before the decimal point, so a character serving as both counts as a separator in a
      // grouped pattern.
      ++(inFraction ? fractionDigits : integerDigits);
    } else if (grouped && c == pattern_.groupSeparator) {
      continue;
    } else if (c == pattern_.decimalPoint) {
      if (presentation == N::INTEGER) return fail("Integer number can not have decimal point.");
      if (implicit) return fail("Implicit decimal can not have decimal point.");
      if (inFraction) return fail("Number has more than one decimal point.");
      number += u'.';
      inFraction = true;
    } else {
      return fail("Illegal character in number.");
    }
  }
  // There is no upper limit for integer digits, since the pattern may be shorter than the number;
  // only the fraction has one.
  if (integerDigits < minInteger || fractionDigits < minFraction || fractionDigits > maxFraction)
    return notMatching();
  // Canonical text has an integer digit and no bare point.
  const size_t first = number[0] == u'-' ? 1 : 0;
  if (integerDigits == 0) number.insert(first, 1, u'0');
  if (number.back() == u'.') number.pop_back();
}
