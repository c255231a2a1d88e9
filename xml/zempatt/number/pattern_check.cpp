// The check of a number definition's presentation, pattern and symbols
// before records are read with it.
#include <algorithm>

#include "zempatt/number_converter.h"

namespace {

using N = VobNumberDefScope;

// With a three-digit exponent, formatDouble leaves 7 - 3 - 2 = 2 characters for the mantissa, just
// a minus sign and one digit, as in "-1e-300".
constexpr int32_t kMinScientificWidth = 7;

// The first fault of one number part, or null.
const char* partFault(const ZemNumberPattern& pattern, const ZemNumberSubpattern& sub,
                      int32_t presentation) {
  // Takes in integer digits, point and fraction at once, so that a second point is counted
  // wherever it stands. Pattern text is tested for '.' and ',' whatever symbols the definition
  // sets.
  const std::u16string_view digits =
      std::u16string_view(pattern.text)
          .substr(static_cast<size_t>(sub.integer.begin),
                  static_cast<size_t>(sub.suffix.begin - sub.integer.begin));
  const auto points = std::count(digits.begin(), digits.end(), u'.');
  if (points > 1) return "It has more than one decimal point.";
  if (points == 1 && presentation == N::INTEGER)
    return "Integer number can not have decimal point.";
  if (points == 1 && presentation == N::DECIMAL_IMPLICIT)
    return "Implicit decimal can not have decimal point.";
  // The point needs room only if fraction digits must be shown: "000.00" needs 3 + 2 + 1 = 6
  // characters, while "#.##" may drop its point. The sum is taken in 64 bits so that large counts
  // can't overflow.
  const int32_t pointChar = sub.hasPoint && sub.minFractionChars > 0 ? 1 : 0;
  if (static_cast<int64_t>(sub.minIntegerChars) + sub.minFractionChars + pointChar > sub.maxDigits)
    return "Width is too small.";
  const std::u16string_view integer = pattern.view(sub.integer);
  const std::u16string_view fraction = pattern.view(sub.fraction);
  // An empty range passes, so a pattern may lack either part.
  const auto legal = [](std::u16string_view range) {
    return range.find_first_not_of(u"0#,") == std::u16string_view::npos;
  };
  if (!legal(integer) || !legal(fraction)) return "It has illegal character.";
  const size_t integerZero = integer.find(u'0');
  const size_t integerHash = integer.find(u'#');
  // Compares the first '0' with the first '#', and passes when either is absent. "0#" is refused
  // here; the fraction below mirrors the rule and refuses "#0".
  if (integerZero != integer.npos && integerHash != integer.npos && integerHash >= integerZero)
    return "'0' should follow '#' in integer part.";
  const size_t fractionZero = fraction.find(u'0');
  const size_t fractionHash = fraction.find(u'#');
  if (fractionZero != fraction.npos && fractionHash != fraction.npos && fractionHash < fractionZero)
    return "'#' should follow '0' in fractional part.";
  return nullptr;
}

}  // namespace

void ZemNumberConverter::validatePattern(VobRc& rc) {
  const auto fail = [&](const std::string& message) { rc.setRc(-1, message); };
  // Where the definition yields a decimal descriptor, its own validation decides alone and no
  // pattern is parsed.
  if (std::optional<ZemCblDecimal> decimal = createCblDecimal(def_, true)) {
    const ZemErrorCode err = decimal->validate();
    if (err.isError()) fail(err.getString());
    return;
  }
  const int32_t presentation = def_.textPresentation().value();
  if (presentation == N::SCIENTIFIC) {
    if (def_.textPattern().hasValue())
      fail("Scientific number can not have pattern.");
    else if (maxWidth() < kMinScientificWidth)
      fail("Width is too small for scientific number.");
    return;
  }
  // Parsing can refuse the pattern itself, for example for too many semicolons; the checks below
  // read pattern_ and so must wait for its success.
  pattern_.init(rc, def_);
  if (rc.isError()) return;
  const ZemNumberPattern& p = pattern_;
  if (presentation == N::DECIMAL_EXPLICIT && p.groupSeparator == p.decimalPoint) {
    const auto grouped = [&](const ZemNumberSubpattern& sub) {
      return p.view(sub.part).find(u',') != std::u16string_view::npos;
    };
    // A shared comma is tolerated unless both parts group; any other shared symbol is refused even
    // without grouping.
    if (p.groupSeparator != u',' || (grouped(p.positive) && grouped(p.negative)))
      return fail("Group separator and decimal point symbols can not be same.");
  }
  const VobRange& width = def_.width().value();
  if (p.hasZeroText) {
    const int32_t length = p.zeroText.length();
    // A zero text shorter than the minimum width is acceptable only if a pad can fill it.
    if (length > maxWidth() || (!def_.pad().hasValue() && length < width.lbound()))
      return fail("Third part of pattern does not correspond to width.");
  }
  const bool parted = p.hasNegative || p.hasZeroText;
  const struct {
    const ZemNumberSubpattern& sub;
    const char* prefix;
    bool checked;
  } parts[] = {
      {p.positive, parted ? "Invalid positive part of pattern. " : "Invalid decimal pattern. ",
       true},
      {p.negative, parted ? "Invalid negative part of pattern. " : "Invalid decimal pattern. ",
       p.hasNegative},
  };
  // The positive part goes first, so its fault hides one in the negative part. A negative part the
  // pattern doesn't write is skipped.
  for (const auto& part : parts) {
    if (!part.checked) continue;
    if (const char* fault = partFault(p, part.sub, presentation))
      return fail(std::string(part.prefix) + fault);
  }
}
