// ZemNumberPattern: a number definition's text pattern taken apart. A
// pattern has up to three ';'-parts: positive, negative (derived from the
// positive one when absent) and the text of zero. Each number part is a
// prefix, the digit symbols ('0', '#', ',' and '.') and a suffix.
#pragma once
#include <cstdint>
#include <string>

#include "vobmf/number_def.h"
#include "vobutil/rc.h"
#include "zemmdr_export.h"

// A range of the pattern text, as offsets.
struct ZemPatternRange {
  int32_t begin = 0;
  int32_t end = 0;
  int32_t length() const { return end - begin; }
  bool empty() const { return begin == end; }
};

struct ZEMMDR_EXPORT ZemNumberSubpattern {
  ZemPatternRange part;
  ZemPatternRange prefix;
  ZemPatternRange integer;
  ZemPatternRange fraction;
  ZemPatternRange suffix;
  int32_t hasPoint = 0;
  // The width's bounds less prefix and suffix.
  int32_t minDigits = 0;
  int32_t maxDigits = 0;
  int32_t minIntegerChars = 0;
  int32_t minFractionChars = 0;
  // Symbols of a group repeated left of the pattern; -1 for none.
  int32_t groupSize = -1;
  int32_t groupTail = 0;
};

class ZEMMDR_EXPORT ZemNumberPattern {
 public:
  // The digit symbols; every other character is prefix or suffix.
  static bool isDigitSymbol(char16_t c) { return c == u'0' || c == u'#' || c == u',' || c == u'.'; }

  // Prepares the pattern of the definition; failures go to rc (-1).
  void init(VobRc& rc, const VobNumberDef& def);

  // The pattern as written in messages: parts joined by ';'.
  std::u16string toText() const;

  std::u16string_view view(const ZemPatternRange& range) const {
    return std::u16string_view(text).substr(static_cast<size_t>(range.begin),
                                            static_cast<size_t>(range.length()));
  }

  ZemNumberSubpattern positive;
  ZemNumberSubpattern negative;
  ZemPatternRange zeroText;
  bool hasZeroText = false;
  bool hasNegative = false;
  char16_t groupSeparator = u',';
  char16_t decimalPoint = u'.';
  bool noFill = false;
  std::u16string text;

 private:
  void split(VobRc& rc);
  void analyse(VobRc& rc, ZemNumberSubpattern& sub, const VobRange& width, int32_t implicitPoint);
};
