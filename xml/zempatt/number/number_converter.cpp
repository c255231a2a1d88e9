// The converter of a number definition: built for one parse, format or
// check. Values go in and out of record fields in xml/zemfmt
// (numbers/number_field.cpp).
#include "zempatt/number_converter.h"

#include "zemdata/number_values.h"
#include "zemutil/error_raise.h"

namespace {

constexpr const char* kFile = "zempatt/zemnumcv";
using N = VobNumberDefScope;

}  // namespace

// The definition is kept by reference and must outlive the converter. With validate set the
// constructor returns before the presentation check and pattern_.init below.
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

int32_t ZemNumberConverter::maxWidth() const { return def_.width().value().ubound(); }

// SCIENTIFIC definitions go through formatDouble; the others pass the value's own text to
// format(). A null value, or one of a type that does not fit, raises an internal check instead of
// setting rc.
void ZemNumberConverter::formatNumber(VobRc& rc, const ZemDcRef<ZemDcValue>& value,
                                      VobUniString& out) const {
  ZEM_CHECK(value.get() != nullptr, kFile);
  std::u16string text;
  if (def_.textPresentation().value() == N::SCIENTIFIC) {
    // A local code keeps a type mismatch out of the caller's rc; it raises the check below
    // instead.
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
  // After a refusal out keeps its old content.
  if (rc.isOk()) out = VobUniString(text);
}
