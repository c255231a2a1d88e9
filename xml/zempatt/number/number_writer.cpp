// Writing canonical number text through a number part of the pattern:
// fraction digits laid rightwards, integer digits leftwards with their
// group separators, padding, cutting to the width and rounding half up.
#include <algorithm>
#include <optional>

#include "message_text.h"
#include "vobutil/insert.h"
#include "zempatt/number_converter.h"

namespace {

// The result does not fit the definition's width, as opposed to the fixed work area below.
constexpr const char* kTooSmall = "Number can not be formatted. Width is too small.";
constexpr const char* kTooLong = "Number can not be formatted. It is too long.";

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The digits of one number part while they are laid. The integer side is
// kept right to left.
class DigitLayout {
 public:
  // Keeps references and views into the pattern and the number, so the layout must not outlive
  // them. pos_ starts at the rightmost integer symbol.
  DigitLayout(VobRc& rc, const ZemNumberPattern& pattern, const ZemNumberSubpattern& sub,
              std::u16string_view integer, std::u16string_view fraction)
      : rc_(rc),
        sub_(sub),
        noFill_(pattern.noFill),
        inFraction_(fraction),
        inInteger_(integer),
        symbols_(pattern.view(sub.integer)),
        fractionSymbols_(pattern.view(sub.fraction)),
        pos_(static_cast<int32_t>(symbols_.size()) - 1),
        point_(sub.hasPoint != 0) {}

  // Takes 12.345 through "#0.00" as follows: the fraction is laid as "34" with the 5 noted for
  // rounding, the integer as "21" reversed, and the carry turns 34 into 35, giving "12.35". A
  // false result means rc is set.
  bool run() {
    if (fractionSymbols_.size() > static_cast<size_t>(ZemNumberConverter::WORK_AREA_SIDE))
      return fail(kTooLong);
    layFraction();
    for (size_t i = inInteger_.size(); i-- > 0;)
      if (!pushDigit(inInteger_[i])) return false;
    // Without a pad the minimum width is met with leading zeros: 42 through "#0" at width 5
    // becomes "00042".
    while (intLen() < sub_.minIntegerChars || (!noFill_ && total() < sub_.minDigits))
      if (!padZero()) return false;
    // A zero integer part of suppressible digits shows none when the
    // fraction takes the room, or shows digits of its own and the pad fills
    // the place (" .50" through "#.00", as a COBOL Z.99 writes it).
    if (sub_.minIntegerChars == 0 && (intRev_.empty() || intRev_ == u"0") &&
        (pointCount() + std::max(remembered_, sub_.minFractionChars) >= sub_.maxDigits ||
         (noFill_ && sub_.minFractionChars > 0)))
      intRev_.clear();
    if (!fractionFits()) return fail(kTooSmall);
    const std::optional<char16_t> next = cutFraction();
    // A digit cut off here stands left of those that were never laid, so it decides the rounding;
    // the flag counts only when nothing was cut. At width 4, 12.345 through "#0.##" loses its 4
    // and becomes "12.3".
    const bool roundUp = next ? *next >= u'5' : roundUpFlag_;
    if (roundUp && !carry()) return false;
    // A carry into a new integer digit may leave no room for the fraction
    // digits the pattern always shows.
    if (!fractionFits()) return fail(kTooSmall);
    // A carry into a new digit can make the text too wide, and losing the point can make it too
    // short. After such a carry the fraction digits are all 0, so the digit cut here needs no
    // rounding.
    while (!finished()) {
      cutFraction();
      if (finished()) break;
      if (written() > sub_.maxDigits) return fail(kTooSmall);
      if (!padZero()) return false;
    }
    // Without zero filling, a point with no digits behind it is left out.
    if (fraction_.empty() && noFill_) point_ = false;
    return true;
  }

  std::u16string integer() const { return std::u16string(intRev_.rbegin(), intRev_.rend()); }
  const std::u16string& fraction() const { return fraction_; }
  bool point() const { return point_; }

 private:
  int32_t intLen() const { return static_cast<int32_t>(intRev_.size()); }
  int32_t fracLen() const { return static_cast<int32_t>(fraction_.size()); }
  int32_t pointCount() const { return point_ ? 1 : 0; }
  int32_t total() const { return fracLen() + pointCount() + intLen(); }
  // Characters that go out: the point only in front of a fraction.
  int32_t written() const { return fracLen() + (fracLen() > 0 ? pointCount() : 0) + intLen(); }
  // The integer digits and the fraction's shown digits within the width.
  bool fractionFits() const {
    return sub_.minFractionChars + (point_ && sub_.minFractionChars > 0 ? 1 : 0) + intLen() <=
           sub_.maxDigits;
  }
  // Compares the characters that go out with the maximum, but the total including a bare point
  // with the minimum.
  bool finished() const {
    return written() <= sub_.maxDigits && (noFill_ || total() >= sub_.minDigits);
  }

  bool fail(const char* message) {
    rc_.setRc(-1, std::string(message));
    return false;
  }

  // Once the number's digits run out, zeros follow: up to the places always shown if noFill_ is
  // set, otherwise as far as the symbols and width reach, and cutFraction() shortens them later.
  // Thus 1.5 through "#0.00##" without filling gets "50".
  void layFraction() {
    size_t taken = 0;
    for (char16_t symbol : fractionSymbols_) {
      if (symbol == u',') {
        fraction_ += u',';
        continue;
      }
      if (taken < inFraction_.size()) {
        fraction_ += inFraction_[taken++];
        continue;
      }
      if (remembered_ < 0) remembered_ = fracLen();
      if (fracLen() >= sub_.maxDigits || (noFill_ && fracLen() >= sub_.minFractionChars)) break;
      fraction_ += u'0';
    }
    if (remembered_ < 0) remembered_ = fracLen();
    if (!fraction_.empty() && fraction_.back() == u',') fraction_.pop_back();
    // Rounding half up needs only the first digit that found no symbol.
    roundUpFlag_ = taken < inFraction_.size() && inFraction_[taken] >= u'5';
  }

  // Inside the pattern the symbol at pos_ decides; left of it the group repeats. With "#,##0" the
  // separators fall after 3 and 7 laid characters, so 1234567 becomes "1,234,567". The first test
  // prevents two separators in a row.
  bool separatorDue() const {
    if (!intRev_.empty() && intRev_.back() == u',') return false;
    if (pos_ >= 0) return symbols_[static_cast<size_t>(pos_)] == u',';
    return sub_.groupSize >= 0 && (intLen() - sub_.groupTail) % (sub_.groupSize + 1) == 0;
  }

  // Every character, separators included, moves one symbol to the left and counts towards the work
  // area; pos_ turns negative once the pattern is used up.
  bool push(char16_t c) {
    if (intRev_.size() >= static_cast<size_t>(ZemNumberConverter::WORK_AREA_SIDE))
      return fail(kTooLong);
    intRev_ += c;
    --pos_;
    return true;
  }

  bool pushDigit(char16_t digit) {
    if (separatorDue() && !push(u',')) return false;
    return push(digit);
  }

  bool padZero() {
    if (separatorDue()) {
      // At a fixed width of 4, 123 through "#,##0" becomes "0123". For 999.6 the carry would turn
      // that zero into a 1 without its separator, so carry() refuses it.
      if (total() + 1 == sub_.maxDigits && fracLen() == sub_.minFractionChars) {
        // No room for the separator: the zero stands alone and may not
        // take a carry later.
        --pos_;
        bareZero_ = intLen();
        return push(u'0');
      }
      if (!push(u',')) return false;
    }
    return push(u'0');
  }

  // Cuts the fraction to the length the width and pattern allow; the
  // first digit cut off, if any.
  std::optional<char16_t> cutFraction() {
    const int32_t room = sub_.maxDigits - pointCount() - intLen();
    // The fraction keeps its shown places, the number's own digits and whatever the minimum width
    // asks for, but the room left by the integer side and the point comes first.
    const int32_t wanted =
        std::max({sub_.minFractionChars, sub_.minDigits - pointCount() - intLen(), remembered_});
    const int32_t length = std::max(0, std::min(room, wanted));
    if (length >= fracLen()) return std::nullopt;
    std::optional<char16_t> next;
    // Skips separators, which say nothing about rounding.
    for (size_t i = static_cast<size_t>(length); i < fraction_.size() && !next; ++i)
      if (isDigit(fraction_[i])) next = fraction_[i];
    fraction_.resize(static_cast<size_t>(length));
    if (!fraction_.empty() && fraction_.back() == u',') fraction_.pop_back();
    // Dropping the point also frees its place in the width.
    if (fraction_.empty()) point_ = false;
    return next;
  }

  // True when the carry ends at this digit; a 9 turns into 0 and passes it on.
  static bool bump(char16_t& c) {
    if (c == u'9') {
      c = u'0';
      return false;
    }
    ++c;
    return true;
  }

  // Moves from the last fraction digit leftwards, stepping over separators. If every digit was a
  // 9, a new 1 goes in front with its separator if due: 999 becomes "1,000". False means a
  // failure, not the absence of a carry.
  bool carry() {
    for (size_t i = fraction_.size(); i-- > 0;)
      if (isDigit(fraction_[i]) && bump(fraction_[i])) return true;
    for (size_t i = 0; i < intRev_.size(); ++i) {
      if (!isDigit(intRev_[i])) continue;
      if (static_cast<int32_t>(i) == bareZero_) return fail(kTooSmall);
      if (bump(intRev_[i])) return true;
    }
    return pushDigit(u'1');
  }

  VobRc& rc_;
  const ZemNumberSubpattern& sub_;
  bool noFill_;
  std::u16string_view inFraction_;
  std::u16string_view inInteger_;
  std::u16string_view symbols_;
  std::u16string_view fractionSymbols_;
  // Index of the integer symbol for the next character to be laid; negative left of the pattern.
  int32_t pos_;
  bool point_;
  std::u16string intRev_;
  std::u16string fraction_;
  // Length of the fraction when the number's own digits ran out, so that zeros laid after it can
  // be cut again; -1 until layFraction() sets it.
  int32_t remembered_ = -1;
  // Index in intRev_ of the zero laid in place of a separator, -1 if there is none.
  int32_t bareZero_ = -1;
  bool roundUpFlag_ = false;
};

// Needs at least one integer digit, so "", "-" and ".5" are refused; "5." passes because an empty
// fraction has no character that could fail.
bool isCanonical(std::u16string_view number) {
  if (!number.empty() && number[0] == u'-') number.remove_prefix(1);
  const size_t point = number.find(u'.');
  const std::u16string_view integer = number.substr(0, point);
  if (integer.empty() || !std::all_of(integer.begin(), integer.end(), isDigit)) return false;
  if (point == std::u16string_view::npos) return true;
  const std::u16string_view fraction = number.substr(point + 1);
  return std::all_of(fraction.begin(), fraction.end(), isDigit);
}

// Whether the negative part tells itself from the positive one.
bool signShown(const ZemNumberPattern& p) {
  return p.view(p.negative.prefix) != p.view(p.positive.prefix) ||
         p.view(p.negative.suffix) != p.view(p.positive.suffix);
}

bool hasNonZeroDigit(std::u16string_view text) {
  return std::any_of(text.begin(), text.end(), [](char16_t c) { return c >= u'1' && c <= u'9'; });
}

}  // namespace

// On a failure the three results stay as they were and rc holds the reason.
void ZemNumberConverter::placeDigits(VobRc& rc, const ZemNumberSubpattern& sub,
                                     std::u16string_view integer, std::u16string_view fraction,
                                     std::u16string& intOut, bool& point,
                                     std::u16string& fracOut) const {
  DigitLayout layout(rc, pattern_, sub, integer, fraction);
  if (!layout.run()) return;
  intOut = layout.integer();
  fracOut = layout.fraction();
  point = layout.point();
}

// Lays the digits through the part for the sign, then settles zeros, sign and separators. out is
// assigned only on success, so a refusal leaves it unchanged.
void ZemNumberConverter::format(VobRc& rc, std::u16string_view number, std::u16string& out) const {
  if (!isCanonical(number)) {
    rc.setRc(-1, VobInsert::subst("Invalid number: '%s'.", VobTextInsert(zemMessageText(number))));
    return;
  }
  if (number == u"0" && pattern_.hasZeroText) {
    out = pattern_.view(pattern_.zeroText);
    return;
  }
  const bool negative = number[0] == u'-';
  const std::u16string_view digits = negative ? number.substr(1) : number;
  const size_t dot = digits.find(u'.');
  const std::u16string_view fraction =
      dot == std::u16string_view::npos ? std::u16string_view() : digits.substr(dot + 1);
  const ZemNumberSubpattern* sub = negative ? &pattern_.negative : &pattern_.positive;
  std::u16string integerText;
  std::u16string fractionText;
  bool point = false;
  placeDigits(rc, *sub, digits.substr(0, dot), fraction, integerText, point, fractionText);
  if (rc.isError()) return;
  // The value is zero or was rounded to it: -0.001 through "#0.00" would come out as "-0.00". It
  // takes the zero text if there is one, else a plain 0 is laid through the positive part and the
  // sign is lost.
  if (number != u"0" && !hasNonZeroDigit(integerText) && !hasNonZeroDigit(fractionText)) {
    if (pattern_.hasZeroText) {
      out = pattern_.view(pattern_.zeroText);
      return;
    }
    sub = &pattern_.positive;
    placeDigits(rc, *sub, u"0", std::u16string_view(), integerText, point, fractionText);
    if (rc.isError()) return;
  } else if (negative && !signShown(pattern_)) {
    // Written without a sign, the value would read back as its magnitude.
    rc.setRc(-1,
             VobInsert::subst("Negative number %s cannot be formatted: the pattern shows no sign.",
                              VobTextInsert(zemMessageText(number))));
    return;
  }
  // The layout uses ',' throughout. Replacing it before the point is added keeps the two apart:
  // with '.' as separator and ',' as point, 1234.5 can become "1.234,5". Commas in prefix and
  // suffix stay as they are.
  if (pattern_.groupSeparator != u',') {
    std::replace(integerText.begin(), integerText.end(), u',', pattern_.groupSeparator);
    std::replace(fractionText.begin(), fractionText.end(), u',', pattern_.groupSeparator);
  }
  out.assign(pattern_.view(sub->prefix));
  out += integerText;
  if (point) out += pattern_.decimalPoint;
  out += fractionText;
  out += pattern_.view(sub->suffix);
}
