// ZemNumberConverter: the text of a number field and its value, by the
// definition's text presentation and pattern. Values pass as canonical
// number text: an optional "-", digits, and optionally "." and digits.
// Every refusal sets -1 with its message in the return code.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "vobmf/number_def.h"
#include "vobutil/rc.h"
#include "vobutil/uni_string.h"
#include "zemdata/value.h"
#include "zemmdr_export.h"
#include "zempatt/number_pattern.h"
#include "zemutil/cbl_decimal.h"

class ZemDcRawPrimitive;

class ZEMMDR_EXPORT ZemNumberConverter {
 public:
  // Digits laid on either side of the point at most; longer numbers are
  // refused.
  static constexpr int32_t WORK_AREA_SIDE = 1000;

  // validate: check the definition (pattern and symbols) into rc. Else the
  // definition must be a text number other than zoned (internal check) and
  // the pattern is prepared; problems go to rc.
  ZemNumberConverter(VobRc& rc, const VobNumberDef& def, bool validate);

  // The decimal descriptor of a zoned or packed definition (EBCDIC when
  // the flag is set), else none. This and the two calls on record fields
  // below are the record engine's side (xml/zemfmt/numbers/number_field.cpp).
  static std::optional<ZemCblDecimal> createCblDecimal(const VobNumberDef& def, bool ebcdic);

  // Reads the text, read without the pad (the field's pad character as
  // the record's code page has it), into the field's value; nothing when
  // rc holds an error.
  void parse(VobRc& rc, const VobUniString& text, std::optional<char16_t> pad,
             ZemDcRawPrimitive& field) const;
  // The text of the field's value.
  void formatField(VobRc& rc, const ZemDcRawPrimitive& field, VobUniString& out) const;
  // The text of a number value of the definition's value type.
  void formatNumber(VobRc& rc, const ZemDcRef<ZemDcValue>& value, VobUniString& out) const;
  // Canonical number text through the pattern.
  void format(VobRc& rc, std::u16string_view number, std::u16string& out) const;
  // The text as canonical number text.
  void parseText(VobRc& rc, std::u16string_view text, std::u16string& number) const;
  // A double in the shortest form that reads back, plain or with exponent
  // by the width.
  void formatDouble(VobRc& rc, double value, std::u16string& out) const;
  // The whole text as a double.
  static bool parseDouble(VobRc& rc, std::u16string_view text, double& value);

  const VobNumberDef& def() const { return def_; }
  const ZemNumberPattern& pattern() const { return pattern_; }

 private:
  void validatePattern(VobRc& rc);
  void placeDigits(VobRc& rc, const ZemNumberSubpattern& sub, std::u16string_view integer,
                   std::u16string_view fraction, std::u16string& intOut, bool& point,
                   std::u16string& fracOut) const;
  int32_t maxWidth() const;

  const VobNumberDef& def_;
  ZemNumberPattern pattern_;
};
