// The element kinds of a date-time pattern besides the plain number.
#pragma once
#include <string>

#include "zempatt/datetime_format.h"

// YY: two digits; a value below the cut-off is in the 2000s, else in the
// 1900s.
class ZemDateTimeShortYear : public ZemDateTimeElement {
 public:
  explicit ZemDateTimeShortYear(int32_t cutOffYear)
      : ZemDateTimeElement(ZemDateTimeComponents::YEAR, 2, 2), cutOffYear_(cutOffYear) {}
  bool parse(ZemDateTimeComponents& parts, std::u16string_view& rest,
             std::string& error) const override;
  bool format(const ZemDateTimeComponents& parts, std::u16string& out) const override;

 private:
  int32_t cutOffYear_;
};

// A run of delimiter characters, written as it is; each space of it reads
// one to four spaces.
class ZemDateTimeDelimiter : public ZemDateTimeElement {
 public:
  explicit ZemDateTimeDelimiter(std::u16string text);
  bool parse(ZemDateTimeComponents& parts, std::u16string_view& rest,
             std::string& error) const override;
  bool format(const ZemDateTimeComponents& parts, std::u16string& out) const override;
  bool declare(ZemDateTimeComponents& parts) const override;

 private:
  static int32_t spacesIn(const std::u16string& text);
  std::u16string text_;
};
