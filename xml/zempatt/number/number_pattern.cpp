// The pattern of a number definition: default patterns, the ';'-parts and
// the ranges and counts of each number part.
#include "zempatt/number_pattern.h"

#include <algorithm>

#include "zempatt/definition_text.h"

namespace {

using N = VobNumberDefScope;

// The definition layer allows 31 fraction digits; the pattern takes 50.
constexpr int32_t kMaxImplicitFraction = 50;
// Number of optional places after the point in a default pattern; being '#', they require no
// digit.
constexpr int32_t kDefaultFractionSymbols = 50;

void fail(VobRc& rc, const std::string& message) { rc.setRc(-1, message); }

// A holder counts as set when it has either its own value or a default.
template <typename T>
bool has(const VobTypeHolder<T>& holder) {
  return holder.hasValue() || holder.hasDefault();
}

// Uses only '#', so no digit is mandatory. An implicit decimal gets no point here; analyse() adds
// its fraction from the point location.
std::u16string defaultPattern(const VobNumberDef& def) {
  std::u16string text = def.groupSeparator().hasValue() ? u"#,###" : u"#";
  const int32_t presentation = def.textPresentation().value();
  if (presentation == N::DECIMAL_EXPLICIT || presentation == N::SCIENTIFIC)
    text += u"." + std::u16string(kDefaultFractionSymbols, u'#');
  return text;
}

// The offset is relative to the part, not to the whole pattern text; -1 means the part has no
// digit symbol.
int32_t firstDigitSymbol(std::u16string_view part) {
  for (size_t i = 0; i < part.size(); ++i)
    if (ZemNumberPattern::isDigitSymbol(part[i])) return static_cast<int32_t>(i);
  return -1;
}

int32_t widthLess(int32_t bound, int32_t taken) {
  // An unbounded width stays out of reach.
  return bound == VobRange::kUnbounded ? bound : bound - taken;
}

}  // namespace

// The order matters: split() sets the ranges that analyse() takes apart, and both may append to
// text. Parts are therefore kept as offsets, which stay valid when the string grows, where stored
// views would not.
void ZemNumberPattern::init(VobRc& rc, const VobNumberDef& def) {
  const VobRange& width = def.width().value();
  // With a pad character, or a minimum width of at most 1, the writer does not fill up with zeros
  // to reach the minimum width.
  noFill = def.pad().hasValue() || width.lbound() <= 1;
  if (def.textPattern().hasValue()) {
    VobUniString scanned;
    zemScanString(rc, def.textPattern().value(), scanned);
    if (rc.isError()) return;
    text = scanned.toUString();
  } else {
    text = defaultPattern(def);
  }
  // The pattern itself is written with ',' and '.' whatever these are; they apply only to the
  // number texts read and written.
  groupSeparator = def.groupSeparator().hasValue() ? def.groupSeparator().value() : u',';
  decimalPoint = def.decimalPoint().hasValue() ? def.decimalPoint().value() : u'.';
  split(rc);
  if (rc.isError()) return;
  const int32_t implicitPoint = has(def.textPresentation()) &&
                                        def.textPresentation().value() == N::DECIMAL_IMPLICIT &&
                                        def.pointLocation().hasValue()
                                    ? def.pointLocation().value()
                                    : -1;
  analyse(rc, positive, width, implicitPoint);
  if (rc.isError()) return;
  analyse(rc, negative, width, implicitPoint);
}

// For "#0;(#0);zero" the semicolons are at 2 and 7, which gives positive {0,2}, negative {3,7} and
// zero text {8,12}. A missing semicolon counts as the end of the text.
void ZemNumberPattern::split(VobRc& rc) {
  const int32_t end = static_cast<int32_t>(text.size());
  const auto next = [&](int32_t from) {
    const size_t found = text.find(u';', static_cast<size_t>(from));
    return found == std::u16string::npos ? end : static_cast<int32_t>(found);
  };
  const int32_t s1 = next(0);
  const int32_t s2 = s1 < end ? next(s1 + 1) : end;
  if (s2 < end && next(s2 + 1) < end) {
    fail(rc, "Pattern can not contain more than two semicolon (';').");
    return;
  }
  positive.part = {0, s1};
  hasZeroText = s2 < end;
  zeroText = hasZeroText ? ZemPatternRange{s2 + 1, end} : ZemPatternRange{end, end};
  // An empty negative part, as in "#0;;zero", is treated like an absent one and derived below.
  if (s1 < end && s2 - (s1 + 1) >= 1) {
    negative.part = {s1 + 1, s2};
    hasNegative = true;
    return;
  }
  hasNegative = false;
  // Every '+' becomes '-'; without one, a '-' goes in front of the first digit symbol, so "$#0"
  // gives "$-#0". The result is appended behind the written pattern, which is why toText() builds
  // its answer from ranges instead of returning text.
  std::u16string derived(view(positive.part));
  if (derived.find(u'+') == std::u16string::npos) {
    const int32_t first = firstDigitSymbol(derived);
    derived.insert(first < 0 ? derived.size() : static_cast<size_t>(first), 1, u'-');
  } else {
    std::replace(derived.begin(), derived.end(), u'+', u'-');
  }
  negative.part = {end, end + static_cast<int32_t>(derived.size())};
  text += derived;
}

// For "#,##0.00" the integer range covers "#,##0" and the fraction "00"; minIntegerChars is 1,
// minFractionChars is 2, and groupSize and groupTail are both 3.
void ZemNumberPattern::analyse(VobRc& rc, ZemNumberSubpattern& sub, const VobRange& width,
                               int32_t implicitPoint) {
  const std::u16string_view part = view(sub.part);
  const int32_t first = firstDigitSymbol(part);
  if (first < 0) {
    fail(rc, "Invalid decimal pattern. ");
    return;
  }
  int32_t last = static_cast<int32_t>(part.size()) - 1;
  while (!isDigitSymbol(part[static_cast<size_t>(last)])) --last;
  const size_t dot = part.find(u'.', static_cast<size_t>(first) + 1);
  const int32_t point = dot != std::u16string_view::npos && static_cast<int32_t>(dot) <= last
                            ? static_cast<int32_t>(dot)
                            : -1;
  const int32_t base = sub.part.begin;
  sub.prefix = {base, base + first};
  sub.hasPoint = point >= 0 ? 1 : 0;
  sub.integer = {base + first, base + (point >= 0 ? point : last + 1)};
  sub.fraction = point >= 0 ? ZemPatternRange{base + point + 1, base + last + 1}
                            : ZemPatternRange{base + last + 1, base + last + 1};
  sub.suffix = {base + last + 1, sub.part.end};
  // A point written in the pattern takes precedence. hasPoint stays 0 here, so the writer lays the
  // fraction without a point. The append may move the string's storage, so part must not be used
  // after it.
  if (point < 0 && implicitPoint > 0) {
    // The implied fraction: one '0' for every place of the point.
    const int32_t places = std::min(implicitPoint, kMaxImplicitFraction);
    const int32_t at = static_cast<int32_t>(text.size());
    text.append(static_cast<size_t>(places), u'0');
    sub.fraction = {at, at + places};
  }
  // The definition's width covers the whole text; with a "$" prefix a width of 5 to 10 leaves 4 to
  // 9 for the digits.
  const int32_t around = sub.prefix.length() + sub.suffix.length();
  sub.minDigits = width.lbound() - around;
  sub.maxDigits = widthLess(width.ubound(), around);

  const std::u16string_view integer = view(sub.integer);
  // Counts everything from the first '0' rightwards, separators included: "0,000" gives 5.
  const size_t firstZero = integer.find(u'0');
  sub.minIntegerChars =
      firstZero == std::u16string_view::npos ? 0 : static_cast<int32_t>(integer.size() - firstZero);
  const std::u16string_view fraction = view(sub.fraction);
  const size_t lastZero = fraction.rfind(u'0');
  sub.minFractionChars =
      lastZero == std::u16string_view::npos ? 0 : static_cast<int32_t>(lastZero) + 1;
  // Grouping goes on beyond the pattern only if at most one symbol stands before the first comma.
  // "#,##,##0" repeats groups of 2 left of a tail of 6 symbols; "###,##0" repeats nothing.
  const size_t comma = integer.find(u',');
  if (comma != std::u16string_view::npos && comma <= 1) {
    const size_t nextComma = integer.find(u',', comma + 1);
    const size_t groupEnd = nextComma == std::u16string_view::npos ? integer.size() : nextComma;
    sub.groupSize = static_cast<int32_t>(groupEnd - comma - 1);
    sub.groupTail = static_cast<int32_t>(integer.size() - comma - 1);
  } else {
    sub.groupSize = -1;
    sub.groupTail = static_cast<int32_t>(integer.size());
  }
}

std::u16string ZemNumberPattern::toText() const {
  std::u16string out(view(positive.part));
  if (hasNegative) {
    out += u';';
    out += view(negative.part);
  }
  if (hasZeroText) {
    // Without a written negative part its empty place must still be shown, or the zero text would
    // read as the negative part.
    out += hasNegative ? u";" : u";;";
    out += view(zeroText);
  }
  return out;
}
