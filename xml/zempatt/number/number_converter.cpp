// The converter of a number field: built for one parse, format or check;
// values go in and out of record fields here.
#include "zempatt/number_converter.h"

#include "zemdata/number_values.h"
#include "zemfmt/raw_number.h"
#include "zemfmt/raw_primitive.h"
#include "zemfmt/text_helper.h"
#include "zemutil/error_raise.h"

namespace {

constexpr const char* kFile = "zempatt/zemnumcv";
using N = VobNumberDefScope;

bool isPadText(std::u16string_view text, const VobNumberDef& def) {
  if (!def.pad().hasValue()) return false;
  const char16_t pad = ZemTextHelper::getPadChar(def.pad());
  return text.find_first_not_of(pad) == std::u16string_view::npos;
}

}  // namespace

ZemNumberConverter::ZemNumberConverter(VobRc& rc, const VobNumberDef& def, bool validate)
    : def_(def) {
  if (validate) {
    validatePattern(rc);
    return;
  }
  if (!(def.format().value() == VobPrimitiveDefScope::TEXT &&
        def.textPresentation().value() != N::ZONED_DECIMAL))
    zemThrowCheck(
        "def.format().value() == VobPrimitiveDef::TEXT && def.textPresentation().value() != "
        "VobNumberDef::ZONED_DECIMAL",
        __LINE__, kFile);
  pattern_.init(rc, def);
}

std::optional<ZemCblDecimal> ZemNumberConverter::createCblDecimal(const VobNumberDef& def,
                                                                  bool ebcdic) {
  return zemCreateCblDecimal(def, ebcdic);
}

int32_t ZemNumberConverter::maxWidth() const { return def_.width().value().ubound(); }

void ZemNumberConverter::parse(VobRc& rc, const VobUniString& text,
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
                        (view.empty() && p.noFill && isPadText(p.view(p.zeroText), def_)))) {
    field.setInt(rc, 0);
    return;
  }
  std::u16string number;
  parseText(rc, view, number);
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

void ZemNumberConverter::formatNumber(VobRc& rc, const ZemDcRef<ZemDcValue>& value,
                                      VobUniString& out) const {
  ZEM_CHECK(value.get() != nullptr, kFile);
  std::u16string text;
  if (def_.textPresentation().value() == N::SCIENTIFIC) {
    VobRc taken;
    const ZemDcRef<ZemDcDouble> number(taken, value);
    if (taken.isError() || !number) zemThrowCheck("rc.isOk()", __LINE__, kFile);
    formatDouble(rc, number->get(), text);
  } else if (auto* integer = static_cast<ZemDcBigInteger*>(value->cast(ZEMDC_BIGINTEGER))) {
    format(rc, integer->getText().toUString(), text);
  } else if (auto* decimal = static_cast<ZemDcDecimal*>(value->cast(ZEMDC_DECIMAL))) {
    format(rc, decimal->getText().toUString(), text);
  } else {
    zemThrowCheck("0", __LINE__, kFile);
  }
  if (rc.isOk()) out = VobUniString(text);
}
