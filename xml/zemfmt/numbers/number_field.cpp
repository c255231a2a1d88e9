// The number converter's side that meets record fields: a text read into a
// field's value, a field's value as text, and the decimal descriptor of a
// zoned or packed definition.
#include "zemdata/number_values.h"
#include "zemfmt/raw_number.h"
#include "zemfmt/raw_primitive.h"
#include "zempatt/number_converter.h"
#include "zemutil/error_raise.h"

namespace {

constexpr const char* kFile = "zempatt/zemnumcv";
using N = VobNumberDefScope;

bool isPadText(std::u16string_view text, std::optional<char16_t> pad) {
  return pad && text.find_first_not_of(*pad) == std::u16string_view::npos;
}

// The positive part's prefix when pad characters alone make it: the blank
// a floating minus (" ###0") leaves before a value that is not negative,
// which went with the pad the text was read without.
std::u16string_view padPrefix(const ZemNumberPattern& pattern, std::optional<char16_t> pad) {
  const std::u16string_view prefix = pattern.view(pattern.positive.prefix);
  return isPadText(prefix, pad) ? prefix : std::u16string_view();
}

}  // namespace

std::optional<ZemCblDecimal> ZemNumberConverter::createCblDecimal(const VobNumberDef& def,
                                                                  bool ebcdic) {
  return zemCreateCblDecimal(def, ebcdic);
}

void ZemNumberConverter::parse(VobRc& rc, const VobUniString& text, std::optional<char16_t> pad,
                               ZemDcRawPrimitive& field) const {
  if (rc.isError()) return;
  ZEM_CHECK(&field.getDataDef() == static_cast<const VobDataDef*>(&def_), kFile);
  const std::u16string_view view(text.data(), text.length());
  if (def_.textPresentation().value() == N::SCIENTIFIC) {
    double value = 0;
    if (parseDouble(rc, view, value))
      field.setValue(zemDcCreate<ZemDcDouble>(field.getFastHeap(), value));
    return;
  }
  const ZemNumberPattern& p = pattern_;
  if (p.hasZeroText && (view == p.view(p.zeroText) ||
                        (view.empty() && p.noFill && isPadText(p.view(p.zeroText), pad)))) {
    field.setInt(rc, 0);
    return;
  }
  std::u16string number;
  parseText(rc, view, number);
  const std::u16string_view prefix = padPrefix(p, pad);
  if (rc.isError() && !prefix.empty()) {
    VobRc again;
    parseText(again, std::u16string(prefix).append(view), number);
    if (again.isOk()) rc.setOk();
  }
  if (rc.isError()) return;
  VobRc made;
  const ZemDcRef<ZemDcValue> value = field.createValue(made, VobUniString(number), 0);
  if (made.isError() || !value) {
    rc.setRc(-1, std::string(made.getMsg() ? made.getMsg() : ""));
    return;
  }
  field.setValue(value);
}

void ZemNumberConverter::formatField(VobRc& rc, const ZemDcRawPrimitive& field,
                                     VobUniString& out) const {
  formatNumber(rc, field.getValue(), out);
}
