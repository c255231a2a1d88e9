// Numeric-edited pictures as number patterns: "0" a shown digit, "#" a
// suppressible digit, "." the point, "," the group separator; the positive
// and negative parts are joined by ";".
#include <algorithm>
#include <string>

#include "pictures/numeric_types.h"
#include "settings/conversion_log.h"
#include "vobutil/text_conversion.h"

namespace {

using Props = VobCblPicProps;

// State of one pass over the picture. zeroSupSymbol and floatSymbol are found before the pass and
// cleared by the first 9, so signs after it count as fixed and separators are judged by the digits
// read. The positive and negative halves grow in step and are joined at the end.
struct EditState {
  int numberOfDigits = 0;
  char zeroSupSymbol = 0;
  char floatSymbol = 0;
  int digitsRead = 0;
  bool afterV = false;
  // Counts the 9s after V, which go here and not into the pattern text.
  int implDecPointLoc = 0;
  bool explicitDecPoint = false;
  char groupSeparator = 0;
  // Stays 0 while nothing is suppressed or floated; the number is then given no pad.
  char pad = 0;
  bool floatStarted = false;
  bool zeroSupStarted = false;
  bool failed = false;
  std::string positive;
  std::string negative;

  void both(const std::string& text, int times = 1) {
    for (int i = 0; i < times; ++i) {
      positive += text;
      negative += text;
    }
  }
  // Logs a warning rather than an error, so the conversion goes on: the flag stops the caller's
  // loop, and the item becomes a plain string of its full size.
  void fail(const char* text) {
    VobCvtLog::instance().warning(std::string(text) + " \n\tString primitive was generated.");
    failed = true;
  }
};

// Pattern runs are bounded by the item's size, so no part outgrows it.
constexpr int kMaxRun = 1 << 20;

// The count stops at the first 9, so a Z or * after it is not seen. Z is tried first and wins when
// both occur.
char firstZeroSuppression(const char* pic) {
  for (const char c : {'Z', '*'})
    if (countSymbolBefore(pic, c, '9') > 0) return c;
  return 0;
}

// The places a symbol takes before the first 9, a repetition "(n)" after
// it counted n times (two are enough to tell).
int placesBefore9(const std::string& pic, char symbol) {
  // For "-(3)9" the repetition adds 2 and ends the loop, so the minus floats; for "-9" the result
  // is 1 and the minus stays a fixed sign.
  int places = 0;
  for (size_t pos = 0; pos < pic.size() && pic[pos] != '9' && places < 2;) {
    const bool counted = pic[pos++] == symbol;
    if (pos < pic.size() && pic[pos] == '(') {
      const int n = vobCblRepeatCount(pic, pos);
      if (counted) places += std::min(n, 2);
    } else if (counted) {
      ++places;
    }
  }
  return places;
}

// A floating insertion takes two places at least: "---9" as "-(3)9".
char firstFloating(const std::string& pic) {
  for (const char c : {'+', '-', '$'})
    if (placesBefore9(pic, c) >= 2) return c;
  return 0;
}

// A floating or fixed currency or sign symbol.
void insertionSymbol(EditState& s, char symbol, int n, bool firstRun, const char* positive,
                     const char* negative) {
  // A fixed symbol is written once, whatever n is.
  if (symbol != s.floatSymbol) {
    s.positive += positive;
    s.negative += negative;
  } else if (firstRun) {
    s.positive += positive;
    s.negative += negative;
    // The first place of a floating string shows the symbol, the others can hold digits. "$$,$$9"
    // gives "$#" for the first run, "," for the separator, "##" for the second run and "0" for the
    // 9: "$#,##0".
    s.both("#", n - 1);
    s.floatStarted = true;
    s.pad = ' ';
  } else {
    s.both("#", n);
  }
}

// A symbol with digits on both sides, or inside a floating or suppressed string, separates groups;
// elsewhere it is literal text. In "99/99" the slash comes after 2 of 4 digits and becomes ",",
// with '/' kept as the separator; in "99/" all digits are read and it stays "/".
void separatorOrInsertion(EditState& s, char symbol, int n) {
  const bool separator = (s.digitsRead > 0 && s.digitsRead < s.numberOfDigits) ||
                         (s.floatStarted && s.floatSymbol) || (s.zeroSupStarted && s.zeroSupSymbol);
  if (!separator) {
    s.both(symbol == 'B' ? " " : std::string(1, symbol), n);
  } else if (s.groupSeparator && s.groupSeparator != symbol) {
    // The number definition takes a single separator character, so "9,999/99" cannot be expressed.
    s.fail("Different group separators.");
  } else if (n > 1) {
    s.fail("Group separator is too long.");
  } else {
    s.both(",");
    s.groupSeparator = symbol;
  }
}

void translateRun(EditState& s, char symbol, int n, bool& firstFloatRun) {
  if (symbol == '0') return s.fail("The picture contains 0 symbols.");
  // zeroSupStarted is false until the first Z or * is translated, so "$ZZ9" ends here while "ZZ9-"
  // passes.
  if (s.zeroSupSymbol && !s.zeroSupStarted &&
      std::string("$+-/B0,").find(symbol) != std::string::npos)
    return s.fail("Symbol before zero suppression sequence.");
  switch (symbol) {
    case '9':
      s.digitsRead += n;
      if (s.afterV)
        s.implDecPointLoc += n;
      else
        s.both("0", n);
      s.floatSymbol = 0;
      s.zeroSupSymbol = 0;
      break;
    case 'Z':
    case '*':
      s.both("#", n);
      s.zeroSupStarted = true;
      s.pad = symbol == 'Z' ? ' ' : '*';
      break;
    case '$':
    case '+':
    case '-': {
      // Must be taken before the next line clears firstFloatRun, or no run would be seen as the
      // first.
      const bool first = symbol == s.floatSymbol && firstFloatRun;
      if (symbol == s.floatSymbol) firstFloatRun = false;
      insertionSymbol(s, symbol, n, first,
                      symbol == '$'   ? "$"
                      : symbol == '+' ? "+"
                                      : " ",
                      symbol == '$' ? "$" : "-");
      break;
    }
    case '.':
      // A pattern's number has an integer symbol: "#" shows none for zero.
      if (s.positive.find_first_of("0#") == std::string::npos) s.both("#");
      s.both(".");
      s.explicitDecPoint = true;
      break;
    case ',':
    case '/':
    case 'B':
      separatorOrInsertion(s, symbol, n);
      break;
    case 'C':
    case 'D':
      // Two blanks keep the positive half as wide as the negative one.
      s.positive += "  ";
      s.negative += symbol == 'C' ? "CR" : "DB";
      break;
    case 'V':
      s.afterV = true;
      break;
    default:
      break;
  }
}

}  // namespace

VobCblPrimitiveRef vobCblCreateTextNumEdited(VobCblGrpCtx&, VobCblObjCtx& item) {
  VobCblPicture& picture = *item.picture;
  // picProps() is null until the picture is analyzed, so this comes first. The item must have a
  // picture.
  picture.analyze();
  const int size = picture.picProps()->get(Props::SIZE);
  const bool comma = VobCblOptions::instance().commaIsDecimalPoint;
  const std::string& pic = picture.m_picture;
  EditState s;
  s.numberOfDigits = picture.picProps()->get(Props::Digits);
  s.zeroSupSymbol = firstZeroSuppression(pic.c_str());
  s.floatSymbol = firstFloating(pic);
  bool firstFloatRun = true;
  size_t pos = 0;
  while (pos < pic.size() && !s.failed) {
    const char symbol = pic[pos++];
    if ((symbol == 'C' || symbol == 'D') && pos < pic.size()) ++pos;
    // Joins neighbouring repetitions of one symbol: "9(3)99" starts at 1, the count makes it 3 and
    // the two further 9s make it 5. The 64-bit sum is checked after each step, long before it
    // could overflow.
    int64_t n = 1;
    for (;;) {
      if (pos < pic.size() && pic[pos] == '(') {
        n += vobCblRepeatCount(pic, pos) - 1;
      } else if (pos < pic.size() && pic[pos] == symbol && symbol != 'C' && symbol != 'D') {
        ++n;
        ++pos;
      } else {
        break;
      }
      if (n > kMaxRun) break;
    }
    // A pattern held short of its run would no longer match the width.
    if (n > kMaxRun) {
      s.fail("Edited picture has a run of more than 1048576 symbols.");
      break;
    }
    translateRun(s, symbol, n < 1 ? 1 : static_cast<int>(n), firstFloatRun);
  }
  if (s.failed) return vobCblMakeString(size, '0');

  // "-99" gives " 00;-00".
  std::string finalPattern = s.positive + ";" + s.negative;
  // The text of zero: BLANK WHEN ZERO fills the item with blanks.
  if (item.blankWhenZero) finalPattern += ";" + std::string(static_cast<size_t>(size), ' ');
  VobCountRef<VobNumberDefImpl> number = new VobNumberDefImpl;
  number->setJustify(VobPrimitiveDefScope::RIGHT);
  number->setTextPattern(
      vobToUnicode(finalPattern.data(), static_cast<uint32_t>(finalPattern.size()), false));
  number->setWidth(VobRange(size));
  if (s.explicitDecPoint) {
    number->setTextPresentation(VobNumberDefScope::DECIMAL_EXPLICIT);
    // The picture text was stored with comma and point swapped under this option, so '.' is the
    // point inside the loop. Here, and for the group separator below, the characters are turned
    // back to those of the data.
    number->setDecimalPoint(comma ? u',' : u'.');
  } else if (s.implDecPointLoc > 0) {
    number->setTextPresentation(VobNumberDefScope::DECIMAL_IMPLICIT);
    number->setPointLocation(s.implDecPointLoc);
  } else {
    number->setTextPresentation(VobNumberDefScope::INTEGER);
  }
  if (s.groupSeparator)
    number->setGroupSeparator(s.groupSeparator == 'B' ? u' '
                              : s.groupSeparator == ',' && comma
                                  ? u'.'
                                  : static_cast<char16_t>(s.groupSeparator));
  if (s.pad) number->setPad(vobCblPad(s.pad));
  return number.get();
}
